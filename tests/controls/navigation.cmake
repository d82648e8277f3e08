# Tests of uXPanel, XStdCtrls, ACComboBox.
