# SloDial3, FlEdit, Dedit, CalPop (owner: dialogs work).
target_sources(sorvi_controls PRIVATE)
