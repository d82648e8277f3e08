// A plugin with a text for every number, which marks the process once it has been loaded.
#include <cstdio>
#include <cstdlib>

[[gnu::constructor]] static void markLoaded() {
    setenv("SORVI_CRO_LOADED", "1", 1);
}

extern "C" const char* PolniTekstIzDLL(int number) {
    static char text[32];
    std::snprintf(text, sizeof text, "Hrvatski tekst %d", number);
    return text;
}
