"""Writes MAINICON: one 32x32 and one 16x16 image, 16 colours (4 bits per pixel) each."""
import struct
import sys

PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
NAVY, TEAL, WHITE, GREY = 4, 6, 15, 8


def pixels(n):
    """A rounded teal tile with a white 'Z'."""
    rows = []
    m = n // 8
    for y in range(n):
        row = []
        for x in range(n):
            corner = min(x, n - 1 - x) + min(y, n - 1 - y) < m
            if corner:
                row.append(None)
            elif y < 2 * m and m <= x < n - m or y >= n - 2 * m and m <= x < n - m:
                row.append(WHITE)
            elif 2 * m <= y < n - 2 * m and abs((n - 1 - y) - x) <= max(1, m // 2) + 0:
                row.append(WHITE)
            elif x in (0, n - 1) or y in (0, n - 1):
                row.append(NAVY)
            else:
                row.append(TEAL)
        rows.append(row)
    return rows


def image(n):
    px = pixels(n)
    header = struct.pack('<IiiHHIIiiII', 40, n, 2 * n, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in PALETTE)
    xor_stride = ((n * 4 + 31) // 32) * 4
    and_stride = ((n + 31) // 32) * 4
    xor = b''
    and_ = b''
    for row in reversed(px):  # bottom-up
        line = bytearray(xor_stride)
        mask = bytearray(and_stride)
        for x, c in enumerate(row):
            idx = 0 if c is None else c
            line[x // 2] |= idx << (4 if x % 2 == 0 else 0)
            if c is None:
                mask[x // 8] |= 0x80 >> (x % 8)
        xor += bytes(line)
        and_ += bytes(mask)
    return header + palette + xor + and_


def main(path):
    images = [(32, image(32)), (16, image(16))]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in images:
        out += struct.pack('<BBBBHHII', n, n, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main(sys.argv[1])
