# Tests of SloDial3, FlEdit, Dedit, CalPop.
