// form3: arrives with the wizard.
