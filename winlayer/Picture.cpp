#include "Picture.h"

#include "Errors.h"
#include "Resample.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace win {

namespace {

struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg would end the process on a bad picture; come back here instead.
void OnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// No text of libjpeg's reaches anyone (a bad picture is reported by its name), so
// these stand in for jpeg_std_error's handlers, which would bring its table of
// texts into the programs.
void CountJpegWarning(j_common_ptr info, int level) {
    if (level < 0) ++info->err->num_warnings;
}
void NoJpegOutput(j_common_ptr) {}
void NoJpegText(j_common_ptr, char* buffer) { buffer[0] = '\0'; }
void ResetJpegErrors(j_common_ptr info) {
    info->err->num_warnings = 0;
    info->err->msg_code = 0;
}

HBITMAP CreateBgrSection(int width, int height, void** bits) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height; // top-down rows, as libjpeg delivers them
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
    if (bitmap && !*bits) {
        DeleteObject(bitmap);
        bitmap = nullptr;
    }
    return bitmap;
}

std::size_t Stride(int width) { return static_cast<std::size_t>((width * 3 + 3) & ~3); }

enum class DecodeStatus { ok, badPicture, noBitmap };

// longjmp skips destructors: every local here is trivial, and the bitmap is
// handed to an owner only once decoding has succeeded.
DecodeStatus DecodeJpeg(const unsigned char* data, unsigned long size, HBITMAP* out, int* width, int* height,
                        unsigned long* lastError) {
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof info);
    JpegError error{};
    HBITMAP volatile bitmap = nullptr;
    error.base.error_exit = OnJpegError;
    error.base.emit_message = CountJpegWarning;
    error.base.output_message = NoJpegOutput;
    error.base.format_message = NoJpegText;
    error.base.reset_error_mgr = ResetJpegErrors;
    info.err = &error.base;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        if (bitmap) DeleteObject(bitmap);
        return DecodeStatus::badPicture;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);

    void* bits = nullptr;
    bitmap = CreateBgrSection(static_cast<int>(info.output_width), static_cast<int>(info.output_height), &bits);
    if (!bitmap) {
        *lastError = GetLastError();
        jpeg_destroy_decompress(&info);
        return DecodeStatus::noBitmap;
    }
    const std::size_t stride = Stride(static_cast<int>(info.output_width));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = static_cast<unsigned char*>(bits) + static_cast<std::size_t>(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    *width = static_cast<int>(info.output_width);
    *height = static_cast<int>(info.output_height);
    jpeg_destroy_decompress(&info);
    *out = bitmap;
    return DecodeStatus::ok;
}

TPicture Resized(const TPicture& picture, int width, int height) {
    DIBSECTION section{};
    if (GetObjectA(picture.bitmap.get(), sizeof section, &section) != sizeof section)
        TESMIRO_RAISE(EWin32Error, "GetObjectA", GetLastError());
    TPicture resized;
    void* bits = nullptr;
    resized.bitmap.reset(CreateBgrSection(width, height, &bits));
    if (!resized.bitmap) TESMIRO_RAISE(EWin32Error, "CreateDIBSection", GetLastError());
    picture::ResampleBgr({static_cast<const std::uint8_t*>(section.dsBm.bmBits), picture.width, picture.height,
                 Stride(picture.width)},
                static_cast<std::uint8_t*>(bits), width, height, Stride(width));
    resized.width = width;
    resized.height = height;
    return resized;
}

} // namespace

void TPicture::Draw(HDC dc, int x, int y) const {
    win::MemoryDc memory(CreateCompatibleDC(dc));
    if (!memory) return; // nothing drawn: the next paint tries again
    win::Selection selected(memory.get(), bitmap.get());
    BitBlt(dc, x, y, width, height, memory.get(), 0, 0, SRCCOPY);
}

TPicture LoadJpegResource(const char* name, int width, int height) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    DWORD size = found ? SizeofResource(module, found) : 0;
    if (!data || size == 0) TESMIRO_RAISE(Exception, std::string("Picture resource missing: ") + name);

    HBITMAP bitmap = nullptr;
    int naturalWidth = 0, naturalHeight = 0;
    unsigned long lastError = 0;
    switch (DecodeJpeg(static_cast<const unsigned char*>(data), size, &bitmap, &naturalWidth, &naturalHeight,
                       &lastError)) {
    case DecodeStatus::badPicture: TESMIRO_RAISE(Exception, std::string("Picture cannot be decoded: ") + name);
    case DecodeStatus::noBitmap: TESMIRO_RAISE(EWin32Error, "CreateDIBSection", lastError);
    case DecodeStatus::ok: break;
    }
    TPicture picture;
    picture.bitmap.reset(bitmap);
    picture.width = naturalWidth;
    picture.height = naturalHeight;
    if (width <= 0 || height <= 0 || (width == naturalWidth && height == naturalHeight)) return picture;
    return Resized(picture, width, height);
}

} // namespace win
