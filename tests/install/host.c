/* A host program of the installed library: opens a session on the database URL, produces one
 * document from template 1 with the parameters "1;1" into the output path, commits, and prints
 * the produced document's path. Usage: host URL OUTPUT */
#include <sorvi/sorvi.h>

#include <stdio.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s URL OUTPUT\n", argv[0]);
        return 2;
    }
    TOracleSession* session = sorvi_session_open(argv[1]);
    if (!session) {
        fprintf(stderr, "cannot open %s: %s\n", argv[1], sorvi_last_error());
        return 1;
    }
    const int result = Sorvi(session, 1, NULL, "1;1", NULL, argv[2], "host", 2);
    if (result != 0 || sorvi_session_commit(session) != 0) {
        fprintf(stderr, "Sorvi returned %d: %s\n", result, sorvi_last_error());
        sorvi_session_close(session);
        return 1;
    }
    printf("%s\n", sorvi_last_document());
    sorvi_session_close(session);
    return 0;
}
