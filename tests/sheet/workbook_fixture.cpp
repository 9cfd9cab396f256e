/*
 * Builds test inputs as bytes in memory. zip_bytes packs a map of part names to contents through
 * libzip, WorkbookFixture::parts fills that map with a minimal workbook, and the cell helpers make
 * the sheet XML it wraps. zip_claiming_size writes a zip by hand so that one part's directory
 * entry can claim any inflated size and checksum; raw_deflate_padded and crc_padded make huge
 * padded parts cheaply for it. compound_document_bytes makes a small container that is not a zip,
 * and put16 and put32 write little-endian fields for the hand-made formats.
 */
#include "workbook_fixture.h"

#include <zip.h>
#include <zlib.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace quarnel::sheet::testing {

// Writes into an in-memory buffer source instead of a file, adding parts in the map's key order;
// any failure to open, add or close throws std::runtime_error.
std::string zip_bytes(const Parts& parts, bool deflate) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("zip_open_from_source failed");
  // The extra reference lets the buffer outlive zip_close, which drops the archive's hold on it,
  // so the written archive can be read back afterwards.
  zip_source_keep(target);
  for (const auto& [name, bytes] : parts) {
    // With freep 0 the buffer is borrowed rather than copied or freed, so `parts` must stay alive
    // until zip_close writes the archive.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) throw std::runtime_error("zip_file_add failed");
    // The last argument is the compression level, 1 when deflating; with `deflate` false each part
    // is stored as is.
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 1);
  }
  if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
  // After zip_close the buffer holds the whole archive; seeking to its end gives the size, which
  // sizes the output for a single read.
  zip_source_open(target);
  zip_source_seek(target, 0, SEEK_END);
  const zip_int64_t size = zip_source_tell(target);
  zip_source_seek(target, 0, SEEK_SET);
  std::string out(static_cast<std::size_t>(size), '\0');
  zip_source_read(target, out.data(), static_cast<zip_uint64_t>(size));
  zip_source_close(target);
  zip_source_free(target);
  return out;
}

namespace {

// Little-endian writes at a fixed offset; `out` must already be long enough, and every caller
// sizes it first.
void put16(std::string& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<char>(v & 0xFF);
  out[at + 1] = static_cast<char>(v >> 8);
}
void put32(std::string& out, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

}  // namespace

// Window bits of -15 give raw deflate data without a zlib header or trailer, which is what a zip
// entry holds.
std::string raw_deflate(const std::string& bytes) {
  z_stream stream{};
  deflateInit2(&stream, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  // deflateBound leaves room for one Z_FINISH call to take all input, so no loop is needed; the
  // string is cut to total_out afterwards.
  std::string out(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// All three pieces go through one stream, fully flushed after the prefix and after the chunk, so
// the one compressed mebibyte can be appended `mib` times; with `mib` 300 the output holds 300
// copies between prefix and suffix.
std::string raw_deflate_padded(const std::string& prefix, char filler, std::size_t mib, const std::string& suffix) {
  z_stream stream{};
  deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  const auto compress = [&](const std::string& bytes, int flush) {
    // The 64 spare bytes leave room for flush and finish markers; the used length is what deflate
    // did not leave in avail_out.
    std::string out(deflateBound(&stream, bytes.size()) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, flush);
    out.resize(out.size() - stream.avail_out);
    return out;
  };
  std::string out = compress(prefix, Z_FULL_FLUSH);
  // After a full flush nothing refers back, so every mebibyte of filler
  // compresses to the same bytes: compressed once, repeated.
  const std::string chunk = mib != 0 ? compress(std::string(std::size_t{1} << 20, filler), Z_FULL_FLUSH) : "";
  // One reservation covers hundreds of appended copies without repeated reallocation.
  out.reserve(out.size() + chunk.size() * mib + suffix.size() + 64);
  for (std::size_t k = 0; k < mib; ++k) out += chunk;
  out += compress(suffix, Z_FINISH);
  deflateEnd(&stream);
  return out;
}

// Gives the CRC-32 without building the bytes: crc32_combine joins CRCs knowing only the second
// piece's length, and the chunk's CRC is computed once and combined `mib` times.
std::uint32_t crc_padded(const std::string& prefix, char filler, std::size_t mib, const std::string& suffix) {
  const auto crc_of = [](const std::string& bytes) {
    return crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
  };
  const std::string chunk(std::size_t{1} << 20, filler);
  const uLong chunk_crc = crc_of(chunk);
  uLong crc = crc_of(prefix);
  for (std::size_t k = 0; k < mib; ++k) crc = crc32_combine(crc, chunk_crc, static_cast<z_off_t>(chunk.size()));
  crc = crc32_combine(crc, crc_of(suffix), static_cast<z_off_t>(suffix.size()));
  return static_cast<std::uint32_t>(crc);
}

// Three 512-byte blocks, header, allocation table and directory; the table starts filled with 0xff
// bytes and the others with zeros.
std::string compound_document_bytes(const std::string& stream_name) {
  std::string header(512, '\0'), table(512, '\xff'), directory(512, '\0');
  header.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
  put16(header, 0x18, 0x3E);
  put16(header, 0x1A, 3);
  put16(header, 0x1C, 0xFFFE);
  put16(header, 0x1E, 9);  // 512-byte sectors
  put16(header, 0x20, 6);
  put32(header, 0x2C, 1);  // one allocation-table sector: sector 0
  put32(header, 0x30, 1);  // the directory: sector 1
  put32(header, 0x38, 4096);
  put32(header, 0x3C, 0xFFFFFFFE);
  put32(header, 0x44, 0xFFFFFFFE);
  put32(header, 0x4C, 0);
  for (int k = 1; k < 109; ++k) put32(header, 0x4C + 4 * k, 0xFFFFFFFF);
  put32(table, 0, 0xFFFFFFFD);
  put32(table, 4, 0xFFFFFFFE);
  // Two directory entries 128 bytes apart, the root and the named stream, each with its type byte.
  const std::pair<std::string, char> entries[] = {{"Root Entry", 5}, {stream_name, 2}};
  for (std::size_t e = 0; e < 2; ++e) {
    const std::string& name = entries[e].first;
    for (std::size_t k = 0; k < name.size(); ++k) put16(directory, 128 * e + 2 * k, static_cast<unsigned char>(name[k]));
    // Names are written as one 16-bit unit per byte; the zero fill after them is counted in the
    // length, 2 * size + 2 bytes, for example 22 for "Root Entry".
    put16(directory, 128 * e + 0x40, static_cast<std::uint16_t>(2 * name.size() + 2));
    directory[128 * e + 0x42] = entries[e].second;
  }
  return header + table + directory;
}

// Every part of `parts` is stored with its true size and CRC, then `name` comes last as deflate
// data whose local header and directory entry both carry `declared_size` and `crc`, whether or not
// the data keeps that claim.
std::string zip_claiming_size(const Parts& parts, const std::string& name, std::uint32_t declared_size,
                              const std::string& deflated, std::uint32_t crc) {
  struct Entry {
    std::string name, data;
    std::uint16_t method;
    std::uint32_t crc, size;
  };
  std::vector<Entry> entries;
  for (const auto& [part, bytes] : parts)
    entries.push_back({part, bytes, 0,
                       static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()),
                                                        static_cast<uInt>(bytes.size()))),
                       static_cast<std::uint32_t>(bytes.size())});
  entries.push_back({name, deflated, 8, crc, declared_size});
  std::string head, directory;
  for (const Entry& e : entries) {
    // The local header and the directory entry share these fields, the
    // directory's two bytes further on.
    const auto put_fields = [&](std::string& header, std::size_t at) {
      // Version needed, method, CRC, the real length of the data, the inflated size from the entry
      // and the name length; time, date, flags and extra lengths stay zero.
      put16(header, at, 20);
      put16(header, at + 4, e.method);
      put32(header, at + 10, e.crc);
      put32(header, at + 14, static_cast<std::uint32_t>(e.data.size()));
      put32(header, at + 18, e.size);
      put16(header, at + 22, static_cast<std::uint16_t>(e.name.size()));
    };
    std::string local(30, '\0');
    // The central entry below repeats these fields two bytes further on and records where this
    // local header starts.
    put32(local, 0, 0x04034b50);
    put_fields(local, 4);
    std::string central(46, '\0');
    put32(central, 0, 0x02014b50);
    put16(central, 4, 20);
    put_fields(central, 6);
    // head.size() before this entry is appended is the offset of its local header.
    put32(central, 42, static_cast<std::uint32_t>(head.size()));
    head += local + e.name + e.data;
    directory += central + e.name;
  }
  // The end record counts the entries twice, for this disk and in total, then gives the
  // directory's size and its offset, the length of all local headers and data.
  std::string end(22, '\0');
  put32(end, 0, 0x06054b50);
  put16(end, 8, static_cast<std::uint16_t>(entries.size()));
  put16(end, 10, static_cast<std::uint16_t>(entries.size()));
  put32(end, 12, static_cast<std::uint32_t>(directory.size()));
  put32(end, 16, static_cast<std::uint32_t>(head.size()));
  return head + directory + end;
}

namespace {
constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
}  // namespace

// The relationships name the sheet, shared strings and styles as rId1 to rId3, and the map keys
// are the paths those targets resolve to under xl/.
Parts WorkbookFixture::parts() const {
  Parts parts;
  parts["[Content_Types].xml"] =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>";
  parts["_rels/.rels"] = std::string("<?xml version=\"1.0\"?><Relationships xmlns=\"") +
                         "http://schemas.openxmlformats.org/package/2006/relationships\">"
                         "<Relationship Id=\"rId1\" Type=\"" + kRel +
                         "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
  parts["xl/workbook.xml"] = std::string("<?xml version=\"1.0\"?><workbook xmlns=\"") + kMain + "\" xmlns:r=\"" +
                             kRel + "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
  parts["xl/_rels/workbook.xml.rels"] =
      std::string("<?xml version=\"1.0\"?><Relationships xmlns=\"") +
      "http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" + kRel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"" + kRel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
      "<Relationship Id=\"rId3\" Type=\"" + kRel + "/styles\" Target=\"styles.xml\"/></Relationships>";
  parts["xl/worksheets/sheet1.xml"] = std::string("<?xml version=\"1.0\"?><worksheet xmlns=\"") + kMain +
                                      "\"><sheetData>" + sheet_data + "</sheetData></worksheet>";
  std::string sst = std::string("<?xml version=\"1.0\"?><sst xmlns=\"") + kMain + "\">";
  for (const auto& item : shared_strings) sst += "<si>" + item + "</si>";
  parts["xl/sharedStrings.xml"] = sst + "</sst>";
  std::string styles = std::string("<?xml version=\"1.0\"?><styleSheet xmlns=\"") + kMain + "\">";
  if (!num_fmts.empty()) styles += "<numFmts>" + num_fmts + "</numFmts>";
  // A cell's s attribute indexes cellXfs, so with cell_format_ids {0, 14} a cell with s="1" gets
  // format 14 and one without s gets format 0.
  styles += "<cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs><cellXfs>";
  for (const int id : cell_format_ids) styles += "<xf numFmtId=\"" + std::to_string(id) + "\"/>";
  styles += "</cellXfs>";
  if (!dxfs.empty()) styles += "<dxfs>" + dxfs + "</dxfs>";
  parts["xl/styles.xml"] = styles + "</styleSheet>";
  return parts;
}

// A negative style, the default, leaves out the s attribute; `value` goes into <v> unescaped, so a
// test can pass text that is no number.
std::string number_cell(const std::string& ref, const std::string& value, int style) {
  std::string s = style >= 0 ? " s=\"" + std::to_string(style) + "\"" : "";
  return "<c r=\"" + ref + "\"" + s + "><v>" + value + "</v></c>";
}
std::string shared_cell(const std::string& ref, int index) {
  return "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(index) + "</v></c>";
}
// `text` is placed raw, so entities and markup in it reach the reader as written.
std::string inline_cell(const std::string& ref, const std::string& text) {
  return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}
std::string row_xml(int number, const std::string& cells) {
  return "<row r=\"" + std::to_string(number) + "\">" + cells + "</row>";
}

}  // namespace quarnel::sheet::testing
