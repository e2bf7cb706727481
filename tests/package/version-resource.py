"""Checks a program's version resource: the fixed numbers and the file and
product version texts begin with the given version (x.y.z)."""
import re
import struct
import sys

path, version = sys.argv[1], sys.argv[2]
data = open(path, "rb").read()
major, minor, patch = (int(p) for p in version.split("."))

# VS_FIXEDFILEINFO: signature, struct version, then file and product version. It
# follows the resource's key "VS_VERSION_INFO" (the program's code may hold the
# signature too, to find its own version).
key = "VS_VERSION_INFO".encode("utf-16-le")
found = re.search(re.escape(key) + rb"\x00\x00(?:\x00\x00)?" + re.escape(struct.pack("<I", 0xFEEF04BD)), data)
if not found:
    sys.exit("no VS_FIXEDFILEINFO")
at = found.end() - 4
file_ms, file_ls, prod_ms, prod_ls = struct.unpack_from("<IIII", data, at + 8)
want = ((major << 16) | minor, patch << 16)
if (file_ms, file_ls) != want or (prod_ms, prod_ls) != want:
    sys.exit("fixed versions %08x.%08x / %08x.%08x, wanted %08x.%08x" % (file_ms, file_ls, prod_ms, prod_ls, *want))

for key in ("FileVersion", "ProductVersion"):
    pattern = re.compile(re.escape(key.encode("utf-16-le")) + rb"(?:\x00\x00)+((?:[^\x00]\x00)+)")
    found = pattern.search(data)
    if not found:
        sys.exit("no %s text" % key)
    text = found.group(1).decode("utf-16-le")
    if not re.fullmatch(re.escape(version) + r"(\+[0-9a-f]+)?", text):
        sys.exit("%s is %r, wanted %s or %s+<commit>" % (key, text, version, version))
    print("%s %s" % (key, text))
