// form1: arrives with the wizard.
