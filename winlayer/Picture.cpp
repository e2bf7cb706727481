#include "Picture.h"

#include "Errors.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace vcl {

namespace {

struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg would end the process on a bad picture; come back here instead.
void OnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

struct Decompressor {
    jpeg_decompress_struct info{};
    ~Decompressor() { jpeg_destroy_decompress(&info); }
};

} // namespace

void TPicture::Draw(HDC dc, int x, int y) const {
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    HGDIOBJ old = SelectObject(memory, bitmap.get());
    BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

TPicture LoadJpegResource(const char* name) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    DWORD size = found ? SizeofResource(module, found) : 0;
    if (!data || size == 0) throw Exception(std::string("Picture resource missing: ") + name);

    TPicture picture;
    Decompressor d;
    JpegError error;
    d.info.err = jpeg_std_error(&error.base);
    error.base.error_exit = OnJpegError;
    // Nothing below holds a C++ object that needs unwinding between setjmp and longjmp.
    if (setjmp(error.jump)) throw Exception(std::string("Picture cannot be decoded: ") + name);
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, static_cast<const unsigned char*>(data), size);
    jpeg_read_header(&d.info, TRUE);
    d.info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&d.info);

    const int width = static_cast<int>(d.info.output_width);
    const int height = static_cast<int>(d.info.output_height);
    const int stride = (width * 3 + 3) & ~3;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height; // top-down rows, as libjpeg delivers them
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    picture.bitmap.reset(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!picture.bitmap || !bits) throw EWin32Error("CreateDIBSection", GetLastError());

    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = static_cast<unsigned char*>(bits) + static_cast<size_t>(d.info.output_scanline) * stride;
        jpeg_read_scanlines(&d.info, &row, 1);
    }
    jpeg_finish_decompress(&d.info);
    picture.width = width;
    picture.height = height;
    return picture;
}

} // namespace vcl
