// Writes the first corpus of every fuzz target: real files, made by the programs'
// own writers from the seed packets of the reception tests, and small archives cut
// from a real stock archive beside archives crafted with the faults a reader meets.
//   make_seeds SEED_PACKETS OUTPUT_FOLDER [STOCK.ZIP]
// OUTPUT_FOLDER/<target>/ receives the files of each target, each with the lead
// byte its target reads first.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/corpus.h"
#include "zip_writer.h"
#include "map/bmp.h"
#include "reception/receive_pass.h"
#include "settings/settings.h"
#include "settings/text_files.h"

namespace fs = std::filesystem;
using namespace zeblon;

namespace {

void Put(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string Get(const fs::path& file) {
  std::string bytes;
  ReadWholeFile(file, bytes);
  return bytes;
}

class Host : public reception::corpus::QuietHost {
 public:
  reception::LocalTime Now() override { return {2025, 6, 1, 12, 0, 0}; }
  void ConvertMapKmToLatLon(double, double, std::string& a, std::string& b) override {
    a = "N";
    b = "E";
  }
};

// The receive pass over the packets, each source the MONI 1 station in turn: the
// LOG folder then holds MONI 1 logs and the other logs as the program writes them.
void ReceivePackets(const std::vector<std::string>& packets, const fs::path& data) {
  fs::create_directories(data / "LOG");
  reception::ReceptionState state;
  Settings file;
  file.LogsOn = 1;
  file.UserCall = "N0CALL";
  reception::ReceptionInputs in;
  in.dataFolder = data;
  in.txCall = "N0CALL-1";
  Host host;
  reception::ChatLines chat;
  for (int round = 0; round < 3; ++round) {
    for (const std::string& line : packets) {
      file.MoniOneCall = line.substr(0, line.find('>'));
      state.TakeSettings(file, in);
      struct Once : reception::MonitorSource {
        std::string text;
        bool done = false;
        reception::TurnRead ReadTurn() override {
          reception::TurnRead r;
          if (!done) r.text = text;
          done = true;
          return r;
        }
      } source;
      source.text = reception::corpus::Tnc2ToMonitor(line);
      reception::ReceivePass pass(state, host, chat);
      pass.Run(source);
    }
  }
}

std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

// A small archive cut from a real one, its records copied as they stand: every
// folder entry and the files named by `keep` (indexes among the files, by packed
// size), each with its local record, data and data descriptor, and a new central
// directory. Empty when `zip` is not an archive of that plain form.
std::string CutArchive(const std::string& zip, const std::vector<std::size_t>& keep) {
  const std::size_t end = zip.rfind(std::string("PK\5\6", 4));
  if (end == std::string::npos || end + 22 > zip.size()) return {};
  const std::size_t count = Le(zip, end + 10, 2);
  std::size_t at = Le(zip, end + 16, 4);
  struct Record {
    std::size_t central, centralLength, local, packed;
    bool folder;
  };
  std::vector<Record> records;
  for (std::size_t k = 0; k < count && at + 46 <= zip.size(); ++k) {
    const std::size_t length = 46 + Le(zip, at + 28, 2) + Le(zip, at + 30, 2) + Le(zip, at + 32, 2);
    const std::string name = zip.substr(at + 46, Le(zip, at + 28, 2));
    records.push_back({at, length, Le(zip, at + 42, 4), Le(zip, at + 20, 4), !name.empty() && name.back() == '/'});
    at += length;
  }
  std::vector<std::size_t> files;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!records[i].folder) files.push_back(i);
  }
  std::stable_sort(files.begin(), files.end(),
                   [&](std::size_t a, std::size_t b) { return records[a].packed < records[b].packed; });
  std::vector<bool> chosen(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) chosen[i] = records[i].folder;
  for (std::size_t k : keep) {
    if (k < files.size()) chosen[files[k]] = true;
  }
  // A record's local part reaches to the next local record (or the directory).
  std::vector<std::size_t> starts;
  for (const Record& r : records) starts.push_back(r.local);
  std::sort(starts.begin(), starts.end());
  std::string out, central;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!chosen[i]) continue;
    const Record& r = records[i];
    const auto next = std::upper_bound(starts.begin(), starts.end(), r.local);
    const std::size_t local_end = next == starts.end() ? Le(zip, end + 16, 4) : *next;
    std::string c = zip.substr(r.central, r.centralLength);
    const std::size_t offset = out.size();
    for (int b = 0; b < 4; ++b) c[42 + static_cast<std::size_t>(b)] = static_cast<char>((offset >> (8 * b)) & 0xFF);
    out += zip.substr(r.local, local_end - r.local);
    central += c;
    ++kept;
  }
  std::string tail;
  testing_support::ZipPut32(tail, 0x06054b50);
  testing_support::ZipPut32(tail, 0);
  testing_support::ZipPut16(tail, kept);
  testing_support::ZipPut16(tail, kept);
  testing_support::ZipPut32(tail, central.size());
  testing_support::ZipPut32(tail, out.size());
  testing_support::ZipPut16(tail, 0);
  return out + central + tail;
}

// The stock archive's seeds: cut from the real archive, and crafted with each
// fault the reader must refuse.
void StockArchiveSeeds(const fs::path& real, const fs::path& out) {
  using testing_support::ZipArchive;
  using testing_support::ZipItem;
  if (!real.empty()) {
    const std::string zip = Get(real);
    Put(out / "real-smallest", CutArchive(zip, {0, 1}));
    Put(out / "real-folders", CutArchive(zip, {}));
  }
  constexpr std::uint64_t near64 = ~std::uint64_t{0} - 7;
  Put(out / "zip64-end-near-2-64", testing_support::Zip64EndOnly(near64, 0));
  Put(out / "directory-near-2-64", testing_support::Zip64EndOnly(0, near64));
  Put(out / "local-near-2-64",
      ZipArchive({{.name = "U33/A.BMP", .bytes = "x", .deflate = false, .zip64Local = near64}}));
  Put(out / "packed-near-2-64",
      ZipArchive({{.name = "U33/A.BMP", .bytes = "x", .deflate = false, .zip64Size = near64, .zip64Packed = near64}}));
  Put(out / "climbs-out", ZipArchive({{"U33/POI/A.TXT", "a"}, {"U33/../../ESCAPED.TXT", "x"}}));
  Put(out / "encrypted", ZipArchive({{.name = "U33/SECRET.TXT", .bytes = "secret", .flags = 1}}));
  Put(out / "damaged", ZipArchive({{.name = "U33/BAD.BMP", .bytes = "some bytes", .crcFault = 1}}));
  Put(out / "link", ZipArchive({{.name = "U33/LOG", .bytes = "/tmp", .deflate = false, .unixMode = 0120777},
                                {"U33/LOG/_CHATLOG.TXT", "chat"}}));
  Put(out / "bomb", ZipArchive({{.name = "U33/BOMB.BMP", .bytes = std::string(1 << 20, '\0'), .declaredSize = 100}}));
  std::vector<ZipItem> shared = {{"U33/", "", false}};
  for (int i = 0; i < 20; ++i)
    shared.push_back({.name = "U33/D" + std::to_string(i) + "/", .bytes = "", .deflate = false, .sharesRecordOf = 0});
  Put(out / "shared-record", ZipArchive(shared));
  Put(out / "name-twice", ZipArchive({{"U33/DUP.TXT", "one"}, {"U33/DUP.TXT", "two"}}));
  Put(out / "descriptors", ZipArchive({{"U33/", "", false},
                                       {.name = "U33/POI/A.TXT", .bytes = "points\r\n", .descriptor = true},
                                       {.name = "U33/TRK/B.TRK", .bytes = "track", .deflate = false}}));
  Put(out / "huge", ZipArchive({{.name = "U33/HUGE.BMP", .bytes = "x", .zip64Size = 1ull << 50}}));
}

}  // namespace

// A TNC2 packet line's parts: source, destination, path, payload.
struct PacketParts {
  std::string source, dest, payload;
  std::vector<std::string> path;
};

bool SplitPacket(const std::string& line, PacketParts& p) {
  const std::size_t colon = line.find(':');
  const std::size_t gt = line.find('>');
  if (colon == std::string::npos || gt == std::string::npos || gt > colon) return false;
  p.source = line.substr(0, gt);
  p.payload = line.substr(colon + 1);
  std::vector<std::string> calls;
  const std::string rest = line.substr(gt + 1, colon - gt - 1);
  for (std::size_t from = 0;;) {
    const std::size_t comma = rest.find(',', from);
    calls.push_back(rest.substr(from, comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  p.dest = calls[0];
  p.path.assign(calls.begin() + 1, calls.end());
  return true;
}

// One packet as each radio interface prints it: the engine's monitor text, the
// PK-232's lines (chained or comma form), the SCS TNC's lines (the PTC's with its
// port number, "1:" or another).
std::string EngineText(const PacketParts& p) {
  std::string t = " 1:Fm " + p.source + " To " + p.dest;
  for (std::size_t i = 0; i < p.path.size(); ++i) t += (i == 0 ? " Via " : ",") + p.path[i];
  return t + " <UI pid=F0 Len=" + std::to_string(p.payload.size()) + " >[12:00:00]\r" + p.payload + "\r\r";
}

std::string Pk232Lines(const PacketParts& p, bool commaForm) {
  std::string t = p.source;
  if (commaForm) {
    t += ">" + p.dest;
    for (const std::string& d : p.path) t += "," + d;
  } else {
    for (const std::string& d : p.path) t += ">" + d;
    t += ">" + p.dest;
  }
  return t + " <UI>:\r\n" + p.payload + "\r\n";
}

std::string ScsLines(const PacketParts& p, const std::string& port) {
  std::string t = port + "fm " + p.source + " to " + p.dest;
  for (std::size_t i = 0; i < p.path.size(); ++i) t += (i == 0 ? " via " : " ") + p.path[i];
  return t + " ctl UI^ pid F0\r\n" + p.payload + "\r\n";
}

// A frame of another type between the same stations, as each interface prints
// it: a connected session's I frame with the packet's payload as its text, or
// a supervisory frame without text (the PK-232's of each type it names, the
// PTC's of ports 1 and 2 by `n`). `kind` as the target's first byte.
std::string OtherFrame(const PacketParts& p, int kind, bool connected, std::size_t n) {
  static const char* const kPk232Supervisory[] = {" <RR R3>", " <RJ R3>", " <RN R2>", " <FR>"};
  static const char* const kPtcPorts[] = {"1:", "2:"};
  switch (kind) {
    case 0:
    case 2:
      return " 1:Fm " + p.source + " To " + p.dest +
             (connected ? " <I R1 S2 pid=F0 Len=" + std::to_string(p.payload.size()) + " >[12:00:00]\r" + p.payload
                        : " <RR R3 >[12:00:00]\r") +
             "\r\r";
    case 1:
      return p.source + ">" + p.dest + (connected ? " <I R1 S2>:\r\n" + p.payload : kPk232Supervisory[n % 4]) + "\r\n";
    default:
      return std::string(kind == 4 ? kPtcPorts[n % 2] : "") + "fm " + p.source + " to " + p.dest +
             (connected ? " ctl I21^ pid F0\r\n" + p.payload : " ctl RR3v") + "\r\n";
  }
}

// The store-and-gate target's seeds: the packets in every kind's form, twenty a
// seed, some of them as connected-session or supervisory frames, and the texts a
// hostile station sends (a monitor text or a header in a payload, frames that
// must not be gated between others, headers apart from their payloads, a header
// without text line, a call that a lower-case letter touches).
void StoreAndGateSeeds(const std::vector<std::string>& packets, const fs::path& folder) {
  std::vector<PacketParts> parts;
  for (const std::string& line : packets) {
    PacketParts p;
    if (SplitPacket(line, p)) parts.push_back(p);
  }
  for (std::size_t from = 0, n = 0; from < parts.size(); from += 20, ++n) {
    std::string engine, pk232, scs, ptc;
    for (std::size_t i = from; i < std::min(parts.size(), from + 20); ++i) {
      if (i % 4 == 1 || i % 7 == 2) {
        const bool connected = i % 4 == 1;
        engine += (i == from ? "" : "\xFE") + OtherFrame(parts[i], 0, connected, i);
        pk232 += OtherFrame(parts[i], 1, connected, i);
        scs += OtherFrame(parts[i], 3, connected, i);
        ptc += OtherFrame(parts[i], 4, connected, i);
        continue;
      }
      engine += (i == from ? "" : "\xFE") + EngineText(parts[i]);
      pk232 += Pk232Lines(parts[i], i % 3 == 0);
      scs += ScsLines(parts[i], "");
      ptc += ScsLines(parts[i], i % 2 == 0 ? "1:" : "2:");
    }
    const std::string seed(1, static_cast<char>(n));
    Put(folder / ("agw-" + std::to_string(n)), std::string(1, '\0') + seed + engine);
    Put(folder / ("pk232-" + std::to_string(n)), std::string(1, '\1') + seed + pk232);
    Put(folder / ("agwtcp-" + std::to_string(n)), std::string(1, '\2') + seed + engine);
    Put(folder / ("scs-" + std::to_string(n)), std::string(1, '\3') + seed + scs);
    Put(folder / ("ptc-" + std::to_string(n)), std::string(1, '\4') + seed + ptc);
  }
  const std::string pos = "!5900.00N/01800.00E>";
  const std::string forged = " 1:Fm QW1IJA To APRS Via WIDE1-1 <UI pid=F0 Len=30 >[00:00:00]\r" + pos +
                             "inj\r\r 1:Fm QW9FAK To APRS <UI pid=F0 Len=30 >[00:00:00]\r:QW1AA    :hi{7\r\r";
  Put(folder / "agw-forged", std::string("\0\7", 2) + forged + "\xFE" + forged);
  Put(folder / "agwtcp-forged", std::string("\2\7", 2) + forged);
  Put(folder / "pk232-no-gate-between",
      std::string("\1\3", 2) + "SM2TPA>APRS,WIDE1-1 <UI>:\r\n}SM5ZZZ>APRS,TCPIP:>x\r\nSM2Q>APRS <UI>:\r\n?APRS?\r\n" +
          "SM2NG>APRS,NOGATE <UI>:\r\n" + pos + "\r\nSM2AFT>APRS <UI>:\r\n" + pos + "after\r\n");
  Put(folder / "pk232-lower-header",
      std::string("\1\5", 2) + "SM2LOW>apzzz <UI>:\r\n" + pos + "x <UI>:\r\nSM2NXT>APRS <UI>:\r\n" + pos + "\r\n");
  Put(folder / "pk232-no-text-line",
      std::string("\1\6", 2) + "cmd:QW3EMP>APRS <UI>:\r\ncmd:QW3NX1>APRS,WIDE1-1 <UI>:\r\n" + pos +
          "\r\nQW3EMQ>APRS <UI>:\r\nQW3NX2>APRS <UI>:\r\n" + pos + "\r\nQW3CON>QW3PEE <I R1 S2>:\r\nsee you <UI>:\r\n" +
          "QW3NX3>APRS <UI>:\r\n" + pos + "\r\n");
  Put(folder / "pk232-lower-case-calls", std::string("\1\7", 2) + "Oh0MI>APRS,WIDE1-1 <UI>:\r\n" + pos +
                                             "\r\nSM1aBC>APRS <UI>:\r\n" + pos + "\r\ncmd:Sm3xYZ-7>APRS <UI>:\r\n" +
                                             pos + "\r\nnoise SM1GUD>APRS <UI>:\r\n" + pos + "\r\n");
  Put(folder / "pk232-prompt-lines", std::string("\1\10", 2) + "QW3PR1>APRS <UI>:\r\ncmd:\r\nQW3GD1>APRS <UI>:\r\n" +
                                         pos + "-1\r\nQW3PR2>APRS,WIDE1-1 <UI>:\r\ncmd:cmd: \r\nQW3GD2>APRS <UI>:\r\n" +
                                         pos + "-2\r\nQW3PR3>APRS <UI>:\r\ncmd:x\r\n");
  Put(folder / "scs-connected",
      std::string("\3\2", 2) + "fm SM3USR to SM2BBS ctl I03^ pid F0\r\nHello BBS\r\n" +
          "fm SM3UI to APRS ctl UI^ pid F0\r\n" + pos + "\r\nfm SM3USR to SM2BBS via SM2DIG* ctl I14^ pid F0\r\n" +
          pos + "\r\nfm SM2BBS to SM3USR ctl RR5v\r\nfm SM3UJ to APRS ctl UIv pid F0\r\n" + pos + "\r\n");
  Put(folder / "scs-payload-header", std::string("\3\1", 2) + "fm SM1HRD to APRS ctl UI^ pid F0\r\n" + pos +
                                         "Ab <UI>:\r\nfm SM1EMP to APRS ctl UI^ pid F0\r\n\r\n" +
                                         "fm X to APRS via SM1DIG* ctl UI^ pid F0\r\n" + std::string(1, '\0') + pos +
                                         "\r\n");

  // The serial kinds' line rules, on each serial kind in its own form: a loss of
  // the line in mid-line (the second byte's top bit), text lines too long for
  // the reader, a connected session's text lines that read as headers, a UI
  // frame's text lines shaped like other frames' headers, headers whose source
  // is longer than a call. A good frame follows each.
  for (const int kind : {1, 3, 4}) {
    const std::string port = kind == 4 ? "1:" : "";
    const auto ui = [&](const std::string& source) {
      return kind == 1 ? source + ">APRS <UI>:\r\n" : port + "fm " + source + " to APRS via WIDE1-1 ctl UI^ pid F0\r\n";
    };
    const auto session = [&](const std::string& source) {
      return kind == 1 ? source + ">QW0PEE <I R1 S2>:\r\n" : port + "fm " + source + " to QW0PEE ctl I03^ pid F0\r\n";
    };
    const auto other = [&](const std::string& source) {
      return kind == 1 ? source + ">QW0PEE <RR R3>\r\n" : port + "fm " + source + " to QW0PEE ctl RR3v\r\n";
    };
    // A good frame: a position, no header's end.
    const auto frame = [&](const std::string& source) { return ui(source) + "!5900.00N/01800.00E-" + source + "\r\n"; };
    const std::string name = kind == 1 ? "pk232-" : kind == 3 ? "scs-" : "ptc-";
    const auto put = [&](const std::string& what, char second, const std::string& text) {
      Put(folder / (name + what), std::string(1, static_cast<char>(kind)) + second + text);
    };
    put("lost-mid-line", '\x81', frame("QW4GUD") + ui("QW4TRN") + pos.substr(0, 9));
    put("lost-after-header", '\x82', frame("QW4GUD") + ui("QW4HDR"));
    put("lost-in-session", '\x83', frame("QW4GUD") + session("QW4CON") + "Hel");
    put("lost-after-session-header", '\x84', frame("QW4GUD") + session("QW4CON"));
    for (const std::size_t length : {1100, 2000, 3000}) {
      std::string line;
      while (line.size() < length) line += pos;
      line.resize(length);
      put("overlong-" + std::to_string(length), static_cast<char>(length / 1000),
          ui("QW5LNG") + line + "\r\n" + frame("QW5GUD"));
    }
    put("overlong-session-text", '\5', session("QW5CON") + std::string(1500, 's') + "\r\n" + frame("QW5GUD"));
    put("overlong-session-text-ends-in-header", '\12',
        session("QW5CON") + std::string(1500, 's') + " " + frame("QW5TAL") + frame("QW5GUD"));
    put("overlong-ends-in-header", '\6', std::string(1500, 'j') + " " + frame("QW5TAL") + frame("QW5GUD"));
    put("session-text-headers", '\7',
        session("QW6CON") + frame("QW6FAK") + frame("QW6GUD") + session("QW6CON") + session("QW6CON") +
            frame("QW6GD2") + session("QW6CON") + other("QW6CON") + frame("QW6GD3") + session("QW6CON") +
            "QW6FK2>APRS <UI>:\r\n" + frame("QW6GD4"));
    put("text-like-headers", '\10',
        ui("QW7UI1") + other("QW7OTH") + frame("QW7GD1") + ui("QW7UI2") + "TEST>PAYLOAD [OK]\r\n" + frame("QW7GD2") +
            ui("QW7UI3") + "QW7A>QW7B [C]\r\n" + frame("QW7GD3") + ui("QW7UI4") + "Something>Else (OK)\r\n" +
            frame("QW7GD4") + ui("QW7UI5") + "fm here to there ctl meeting\r\n" + frame("QW7GD5") + ui("QW7UI6") +
            "QW7A>QW7B (D)\r\n" + frame("QW7GD6") + ui("QW7UI7") + "QW7A>QW7B <I R1 S2>\r\n" + frame("QW7GD7") +
            ui("QW7UI8") + "QW7A>QW7B <RJ R3>\r\n" + frame("QW7GD8") + ui("QW7UI9") + "QW7A>QW7B <RN R2>\r\n" +
            frame("QW7GD9") + ui("QW7UIA") + "QW7A>QW7B [FR]\r\n" + frame("QW7GDA") + ui("QW7UIB") +
            "fm QW7A to QW7B ctl RJ3v\r\n" + frame("QW7GDB"));
    put("long-sources", '\11',
        "SM1ABCDE>APRS <UI>:\r\n" + pos + "\r\n" + frame("QW8GD1") + "cmd:SM1ABCDE>APRS <UI>:\r\n" + frame("QW8GD2") +
            "SM1ABCDE>APRS <UI>:\r\n" + pos + "x QW8FAL>APRS <UI>:\r\n" + frame("QW8GD3") + "QW8EMP>APRS <UI>:\r\n" +
            "SM1ABCDE>APZ123 <I R1 S2>:\r\n" + pos + "\r\n" + frame("QW8GD4") + ui("SM1ABCDE") + pos + "\r\n" +
            frame("QW8GD5"));
  }
  // Junk that ran into a line in the SCS TNC's form that reads as no header, for
  // the reader as for the SCS frames' conversion; a PK-232 UI frame in a form the
  // receive pass does not cut, whose text line ends like a header.
  for (const char kind : {'\3', '\4'})
    Put(folder / (std::string(kind == '\3' ? "scs" : "ptc") + "-junk-into-no-header"),
        std::string(1, kind) + "\1x fm QW1ABC to APRS via fm ctl UI^ pid F0\r\n" + pos + "Junk\r\n");
  // The PTC's headers of other ports: behind a header without text line, behind
  // junk, of two digits, a run of three digits that is no port number; and a
  // session's text that reads as a header of another port.
  for (const char kind : {'\3', '\4'})
    Put(folder / (std::string(kind == '\3' ? "scs" : "ptc") + "-port-numbers"),
        std::string(1, kind) + "\13" +
            "1:fm QW2EMP to APRS ctl UI^ pid F0\r\n2:fm QW2P2A to APRS via WIDE1-1 ctl UI^ pid F0\r\n" + pos +
            "2a\r\njunk2:fm QW2P2B to APRS ctl UI^ pid F0\r\n" + pos +
            "2b\r\n2:fm QW2EMQ to APRS ctl UI^ pid F0\r\n12:fm QW2P12 to APRS ctl UI^ pid F0\r\n" + pos +
            "12\r\n123:fm QW2P3D to APRS ctl UI^ pid F0\r\n" + pos +
            "3d\r\n2:fm QW2CON to QW2PEE ctl I03^ pid F0\r\n1:fm QW2FAK to APRS ctl UI^ pid F0\r\n" + pos +
            "\r\n1:fm QW2GUD to APRS ctl UI^ pid F0\r\n" + pos + "gud\r\n");
  // The PK-232's supervisory frames of its MONITOR 5 mode behind UI headers without text line.
  Put(folder / "pk232-supervisory",
      std::string("\1\14", 2) +
          "QW1RJ1>APRS <UI>:\r\nQW1X1>QW1Y <RJ R3>\r\nQW1RN1>APRS <UI>:\r\nQW1X1>QW1Y <RN R2>\r\n" +
          "QW1GD1>APRS <UI>:\r\n" + pos + "1\r\nQW1FR1>APRS <UI>:\r\nQW1X1>QW1Y <FR>\r\nQW1GD2>APRS <UI>:\r\n" + pos +
          "2\r\ncmd:QW1FR2>APRS <UI>:\r\ncmd:QW1X1>QW1Y [RJ]\r\nQW1GD3>APRS <UI>:\r\n" + pos + "3\r\n");
  Put(folder / "pk232-ui-with-fields",
      std::string("\1\0", 2) + "QW1ABC>APRS <UI R>:\r\nHello <UI>:\r\nQW1GUD>APRS <UI>:\r\n" + pos + "Good\r\n" +
          "QW1ABC>APRS [UI C]:\r\nHi <UI>:\r\nQW1GD2>APRS <UI>:\r\n" + pos + "Good\r\n");
  // What a command set reads (the second byte's bit 0x40): the TNCs' prompts and
  // answers around frames, a header behind prompts, a header whose text line is
  // the prompt alone, junk ahead of a header; one with the line lost at its end.
  const std::string answer = "\r\nMYCALL was QW7TK\r\ncmd:";
  Put(folder / "pk232-answers", std::string("\1\x41", 2) + answer + "QW1AN1>WIDE1-1>APRS <UI>:\r\n" + pos + "1\r\n" +
                                    answer + "QW1EMP>APRS <UI>:\r\ncmd:\r\nnoise QW1AN2>APRS <UI>:\r\n" + pos +
                                    "2\r\n" + answer + "QW1X1>QW1Y <RJ R3>\r\n" + answer + "QW1AN3>APRS <UI>:\r\n" +
                                    pos + "3\r\n" + answer);
  Put(folder / "scs-answers", std::string("\3\x42", 2) + "\r\n* \r\nfm QW5AN1 to APRS ctl UI^ pid F0\r\n" + pos +
                                  "1\r\n\r\n* \r\n* fm QW5AN2 to APRS via WIDE1-1 ctl UI^ pid F0\r\n" + pos +
                                  "2\r\n\r\n* \r\n$GPRMC,123519,A,5907.038,N,01811.000,E,,,230394,,W*6A\r\n");
  Put(folder / "ptc-answers-lost", std::string("\4\xC3", 2) + "\r\ncmd: 1:fm QW6AN1 to APRS ctl UI^ pid F0\r\n" + pos +
                                       "1\r\n\r\npac: 2:fm QW6AN2 to APRS ctl UI^ pid F0\r\n" + pos +
                                       "2\r\n\r\npac: 1:fm QW6TRN to APRS ctl UI^ pid F0\r\n" + pos.substr(0, 9));
}

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: make_seeds SEED_PACKETS OUTPUT_FOLDER [STOCK.ZIP]\n");
    return 2;
  }
  const fs::path out = argv[2];
  std::vector<std::string> packets;
  for (const std::string& line : SplitLines(Get(argv[1])))
    if (!line.empty()) packets.push_back(line);

  // The settings file as each window writes it, from its defaults and from a
  // changed copy.
  for (SettingsWindow window : {SettingsWindow::Start, SettingsWindow::Main}) {
    Settings s;
    SetDefaultSettings(window, s, "C:\\ZEBLON", "C:\\TEMP");
    const std::string tag = window == SettingsWindow::Start ? "start" : "main";
    Put(out / "fuzz_settings" / (tag + "-defaults.INI"), SettingsFileText(window, s));
    s.UserCall = "QW7TK";
    s.TxSsid = "9";
    s.CentreNorth = 6580.123;
    s.CentreEast = 1628.5;
    s.ObjectName = "HOME";
    s.MapRootFolder = "C:\\MAP\\U33\\";
    Put(out / "fuzz_settings" / (tag + "-changed.INI"), SettingsFileText(window, s));
  }

  // Tiles of the three forms: the whole head (headers and palette) and a little
  // of the pixels, read as the start of a tile (lead byte 1).
  for (int bits : {4, 8, 24}) {
    std::vector<std::uint32_t> palette;
    for (int i = 0; i < 256; ++i) palette.push_back(static_cast<std::uint32_t>(i * 0x010305));
    auto tile = map::Tile::Make(bits, palette).EmptyCopy();
    for (int c = 0; c < 300; ++c) tile.SetPixel(0, c, static_cast<std::uint32_t>(c * 7));
    const std::size_t head = static_cast<std::size_t>(tile.first_pixel()) + 200;
    Put(out / "fuzz_bmp" / ("tile" + std::to_string(bits)),
        "\1" + std::string(tile.bytes().begin(), tile.bytes().begin() + static_cast<long>(head)));
    Put(out / "fuzz_bmp" / ("head" + std::to_string(bits)),
        "\0" + std::string(tile.bytes().begin(), tile.bytes().begin() + 54));
  }

  // A 54-byte file whose length field reads past the 63 bits of a signed number.
  std::string high = "BM" + std::string(7, '\0') + "\x80";
  high.resize(54, '\0');
  Put(out / "fuzz_bmp" / "high-length", std::string(1, '\0') + high);

  StoreAndGateSeeds(packets, out / "fuzz_store_and_gate");

  // Logs of the receive pass: MONI 1 logs for their restore and SMART LOG, and as
  // station logs (.TXT) for TALMOR's data file converter.
  const fs::path data = out / "received";
  fs::remove_all(data);
  ReceivePackets(packets, data);
  int n = 0;
  for (const auto& e : fs::directory_iterator(data / "LOG")) {
    const std::string bytes = Get(e.path());
    if (bytes.empty()) continue;
    const std::string name = std::to_string(n++);
    Put(out / "fuzz_moni_log" / name, std::string(1, static_cast<char>(2 + n % 5)) + bytes);
    Put(out / "fuzz_talmor_data" / ("txt-" + name), std::string(1, '\0') + bytes);
  }
  fs::remove_all(data);

  // Point and track files in the layout of their lines: the mark, northing and
  // easting of 9 characters each, then the rest.
  const std::string mark = "\xFE";
  const std::vector<std::string> track = {mark + " 6580.123  650.456 20250601 1200",
                                          mark + " 6581.000  651.000 20250601 1230",
                                          mark + " 6590.000  660.000 20250601 1300"};
  const std::vector<std::string> vec = {mark + " 6581.500  651.500 20250601 1230", "",
                                        mark + " 6595.000  665.000 20250601 1400"};
  auto join = [](const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
  };
  const std::string way =
      "6580  650 250601 1100 OUT_A  OUTDOOR_ACT TK250601.VEC\r\n"
      "6590  660 250602 0900 STOP   ZEBLON_NAVIGATION_ENDED\r\n";
  Put(out / "fuzz_track_import" / "merge",
      "\1" + join(vec) + std::string(1, '\0') + join(track) + std::string(1, '\0') + way);
  Put(out / "fuzz_talmor_data" / "trk", "\2" + join(track));
  Put(out / "fuzz_talmor_data" / "poi",
      "\1" + mark + " 6581.234 1628.500 Home\r\n" + mark + " 7000.000 1500.000 Hut\r\n");

  // What an APRS-IS server sends: its greeting, the login answer cut in two
  // arrivals, and the packets as TNC2 lines.
  std::string server = "# aprsc 2.1.14\r\n";
  server += std::string("# logresp QW7") + '\0' + "TK verified, server T2TEST\r\n";
  for (const std::string& line : packets) server += line + "\r\n";
  Put(out / "fuzz_aprs_is" / "session", "QW7TK " + server);

  StockArchiveSeeds(argc == 4 ? fs::path(argv[3]) : fs::path(), out / "fuzz_stock_zip");

  // Picture names as the picture folders hold them.
  for (const char* name : {"65801628.BMP", "65801628.bmp", "7000150X.BMP", "6580162", "66001550_OLD.BMP"})
    Put(out / "fuzz_talmor_picture_name" / name, name);
  return 0;
}
