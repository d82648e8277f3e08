// A plugin that has no text for some numbers ("Napaka..." or a null text) and texts that only
// look like that for others.
#include <cstdio>

extern "C" const char* PolniTekstIzDLL(int number) {
    switch (number) {
    case 15002:
        return "Napaka";
    case 15007:
        return "Napaka: ni besedila";
    case 15009:
        return nullptr;
    case 15010:
        return "Napak";
    case 15011:
        return "napaka v besedilu";
    case 15018:
        return " Napaka";
    }
    static char text[32];
    std::snprintf(text, sizeof text, "Delno %d", number);
    return text;
}
