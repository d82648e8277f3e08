# Regional settings and the message function's dialog kinds (owner: dialogs work).
