// A library whose text function is exported under another name.
extern "C" const char* PolniTekst(int) {
    return "Besedilo";
}
