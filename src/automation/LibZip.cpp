/*
 * Loads libzip at run time and fills one table of function pointers that all callers share. The
 * first call to libzip() does the work, and calls from other threads wait for it. If it throws,
 * the table stays uninitialised and the next call tries again.
 */
#include "LibZip.h"

#include "AutomationError.h"

#include <QLibrary>

#include <type_traits>

const LibZip& libzip() {
    static const LibZip api = [] {
        // Asks for major version 4 of the library. The QLibrary object going out of scope does not
        // unload it, so the pointers stay valid.
        QLibrary library(QStringLiteral("zip"), 4);
        if (!library.load())
            throw AutomationError(
                QStringLiteral("libzip cannot be loaded: %1").arg(library.errorString()));
        LibZip zip{};
        auto bind = [&](auto& function, const char* name) {
            const QFunctionPointer found = library.resolve(name);
            // One missing function fails the whole load, so no caller ever meets a null pointer in
            // the table.
            if (!found)
                throw AutomationError(QStringLiteral("libzip lacks %1").arg(QLatin1String(name)));
            // The cast takes its type from the table's field and nothing checks it, so that
            // declaration must match libzip's own signature.
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(found);
        };
        bind(zip.open_from_source, "zip_open_from_source");
        bind(zip.close, "zip_close");
        bind(zip.discard, "zip_discard");
        bind(zip.get_error, "zip_get_error");
        bind(zip.name_locate, "zip_name_locate");
        bind(zip.stat_index, "zip_stat_index");
        bind(zip.stat_init, "zip_stat_init");
        bind(zip.fopen_index, "zip_fopen_index");
        bind(zip.fread, "zip_fread");
        bind(zip.fclose, "zip_fclose");
        bind(zip.file_get_error, "zip_file_get_error");
        bind(zip.file_add, "zip_file_add");
        bind(zip.set_file_compression, "zip_set_file_compression");
        bind(zip.source_buffer, "zip_source_buffer");
        bind(zip.source_function, "zip_source_function");
        bind(zip.source_function_create, "zip_source_function_create");
        bind(zip.source_free, "zip_source_free");
        bind(zip.source_make_command_bitmap, "zip_source_make_command_bitmap");
        bind(zip.source_seek_compute_offset, "zip_source_seek_compute_offset");
        bind(zip.error_init, "zip_error_init");
        bind(zip.error_fini, "zip_error_fini");
        bind(zip.error_set, "zip_error_set");
        bind(zip.error_strerror, "zip_error_strerror");
        bind(zip.error_to_data, "zip_error_to_data");
        return zip;
    }();
    return api;
}
