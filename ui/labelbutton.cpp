// labelbutton: arrives with the wizard.
