// A plugin with a text for every number: UTF-8 texts, and one in Windows-1250 bytes.
#include <cstdio>

extern "C" const char* PolniTekstIzDLL(int number) {
    switch (number) {
    case 15001:
        return "Vzorčna predloga";
    case 15003:
        return "Vpra\x9a"
               "anje SQL";
    }
    static char text[32];
    std::snprintf(text, sizeof text, "Besedilo %d", number);
    return text;
}
