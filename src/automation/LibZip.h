#pragma once

#include <zip.h>

// The libzip functions the engine calls, looked up in libzip when first needed: documents whose
// archives the engine reads and writes itself (ZipLayout) never load libzip, nor what it links.
struct LibZip {
    zip_t* (*open_from_source)(zip_source_t*, int, zip_error_t*);
    int (*close)(zip_t*);
    void (*discard)(zip_t*);
    zip_error_t* (*get_error)(zip_t*);
    zip_int64_t (*name_locate)(zip_t*, const char*, zip_flags_t);
    int (*stat_index)(zip_t*, zip_uint64_t, zip_flags_t, zip_stat_t*);
    void (*stat_init)(zip_stat_t*);
    zip_file_t* (*fopen_index)(zip_t*, zip_uint64_t, zip_flags_t);
    zip_int64_t (*fread)(zip_file_t*, void*, zip_uint64_t);
    int (*fclose)(zip_file_t*);
    zip_error_t* (*file_get_error)(zip_file_t*);
    zip_int64_t (*file_add)(zip_t*, const char*, zip_source_t*, zip_flags_t);
    int (*set_file_compression)(zip_t*, zip_uint64_t, zip_int32_t, zip_uint32_t);
    zip_source_t* (*source_buffer)(zip_t*, const void*, zip_uint64_t, int);
    zip_source_t* (*source_function)(zip_t*, zip_source_callback, void*);
    zip_source_t* (*source_function_create)(zip_source_callback, void*, zip_error_t*);
    void (*source_free)(zip_source_t*);
    zip_int64_t (*source_make_command_bitmap)(zip_source_cmd_t, ...);
    zip_int64_t (*source_seek_compute_offset)(zip_uint64_t, zip_uint64_t, void*, zip_uint64_t,
                                              zip_error_t*);
    void (*error_init)(zip_error_t*);
    void (*error_fini)(zip_error_t*);
    void (*error_set)(zip_error_t*, int, int);
    const char* (*error_strerror)(zip_error_t*);
    zip_int64_t (*error_to_data)(const zip_error_t*, void*, zip_uint64_t);
};

// libzip, loaded on first use; throws AutomationError when it cannot be loaded.
const LibZip& libzip();
