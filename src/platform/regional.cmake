# Regional settings and the message function's dialog kinds (owner: dialogs work).
target_sources(sorvi_platform PRIVATE RegionalSettings.h RegionalSettings.cpp)
