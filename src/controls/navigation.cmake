# uXPanel, XStdCtrls, ACComboBox (owner: navigation work).
target_sources(sorvi_controls PRIVATE)
