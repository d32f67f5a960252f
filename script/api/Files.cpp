// Save files, raw files, logs and file listings for scripts. Save files are
// key/value files shared per name through the engine; raw files are byte
// files below other/; logs append to logs/. Every object releases what it
// holds exactly once: by close, or by its finalizer.
#include <js/Array.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/IEngine.h"
#include "files/ConfigFile.h"
#include "files/Directory.h"
#include "files/File.h"
#include "files/LogFile.h"
#include "files/Md5.h"
#include "script/Args.h"
#include "script/Records.h"
#include "script/ScriptClass.h"
#include "script/api/ByteArray.h"
#include "script/api/Reference.h"

namespace kestal {
namespace {

// A save that cannot be written is reported: by flush and close as a script
// error, from the finalizer (no script to stop) on standard output.
struct FileRecord : ScriptRecord {
  // Each record type in this file has its own value here and hands it to the ScriptRecord base on
  // construction.
  static constexpr uint32_t kMagic = 0x672D369A;
  static constexpr const char* kBinding = "ksFile";
  // Takes over one open of the config file: from here on, either ksFileClose or the destructor
  // gives it back to the engine.
  FileRecord(IEngine& e, ConfigFile* c, const std::string& n)
      : ScriptRecord(kMagic), engine(e), config(c), name(n) {}
  // Runs the engine's CloseFile only when the script did not call close, since close sets config
  // to null. The flush makes the message appear even if the program ends soon after.
  ~FileRecord() override {
    if (config && !engine.CloseFile(config)) {
      std::printf("%s\n", UnwrittenMessage(name).c_str());
      std::fflush(stdout);
    }
  }
  // One wording for flush, close and the destructor, so that the same failure reads the same
  // wherever it is noticed.
  static std::string UnwrittenMessage(const std::string& name) {
    return "Could not write file '" + name + "'";
  }
  // A reference used by the destructor, so the engine has to outlive every file object, including
  // those collected at shutdown.
  IEngine& engine;
  ConfigFile* config;  // null once closed
  std::string name;
};

// Needs no destructor of its own: the unique_ptr closes the file when the record goes, and does
// nothing if close has already reset it.
struct RawFileRecord : ScriptRecord {
  static constexpr uint32_t kMagic = 0x29BCD805;
  static constexpr const char* kBinding = "ksRawFile";
  RawFileRecord() : ScriptRecord(kMagic) {}
  std::unique_ptr<IFile> file;  // reset by close
  // Set once from OpenRawFile's second argument; write checks it before touching the file.
  bool writeable = false;
};

// Scripts have no close for logs, so the destructor is the only place the log is given back.
// ksOpenLog builds a record only around a non-null log, which is why neither the destructor nor
// the methods test for null.
struct LogRecord : ScriptRecord {
  static constexpr uint32_t kMagic = 0x435262C9;
  static constexpr const char* kBinding = "ksLog";
  LogRecord(IEngine& e, LogFile* l) : ScriptRecord(kMagic), engine(e), log(l) {}
  ~LogRecord() override { engine.CloseLog(log); }
  IEngine& engine;
  LogFile* log;
};

const JSClass kFileClass = RecordClass("file");
const JSClass kRawFileClass = RecordClass("rawfile");
const JSClass kLogClass = RecordClass("log");

// --- file ---

FileRecord* OpenFileRecord(Call& c) {
  // The common entry of the file methods except close. A null receiver is passed on without a
  // further message; a record whose config is null gets the error, and callers just return when
  // they see null.
  FileRecord* record = c.Receiver<FileRecord>();
  if (record && !record->config) {
    c.Error(c.Name() + " called on invalid object");  // closed already
    return nullptr;
  }
  return record;
}

void ksFileWrite(Call& c) {
  FileRecord* file = OpenFileRecord(c);
  if (!file || !c.AtLeast(2)) return;
  std::string key = c.String(0);
  JS::HandleValue value = c.Value(1);
  // The value's own type picks the stored form: 5 goes to WriteInt, 2.5 to WriteDouble, and so
  // does 3000000000, which is past the int32 range. Anything else, such as null or an object, is
  // turned into text.
  if (value.isInt32()) {
    file->config->WriteInt("", key, value.toInt32());
  } else if (value.isBoolean()) {
    file->config->WriteBool("", key, value.toBoolean());
  } else if (value.isDouble()) {
    file->config->WriteDouble("", key, value.toDouble());
  } else {
    std::string text = c.String(1);
    // A conversion to text can fail; then nothing is stored and the key keeps its old value.
    if (c.ok()) file->config->WriteString("", key, text);
  }
}

void ksFileRead(Call& c) {
  FileRecord* file = OpenFileRecord(c);
  if (!file || !c.AtLeast(2)) return;
  std::string key = c.String(0);
  JS::HandleValue def = c.Value(1);
  // The default decides how the stored value is read, whatever type was written: read("hp", 10)
  // uses ReadInt, read("hp", 10.5) ReadDouble and read("hp", "10") ReadString. A script that
  // changes the type of its default therefore changes the type it gets back.
  if (def.isInt32()) {
    c.ReturnInt(file->config->ReadInt("", key, def.toInt32()));
  } else if (def.isBoolean()) {
    c.ReturnBool(file->config->ReadBool("", key, def.toBoolean()));
  } else if (def.isDouble()) {
    c.ReturnDouble(file->config->ReadDouble("", key, def.toDouble()));
  } else {
    std::string text = c.String(1);
    if (c.ok()) c.ReturnString(file->config->ReadString("", key, text));
  }
}

void ksFileGetNumKeys(Call& c) {
  FileRecord* file = OpenFileRecord(c);
  if (file) c.ReturnInt(file->config->CountKeys(-1));
}

void ksFileGetKey(Call& c) {
  FileRecord* file = OpenFileRecord(c);
  if (!file || !c.AtLeast(1)) return;
  int index = c.Int(0);
  if (!c.ok()) return;
  // Index 0 passes this test; only negative indexes stop here.
  if (index < 0) return c.Errorf("Index must be greater than zero... %d", index);
  // The first argument is the one getNumKeys passes to CountKeys, so a loop from 0 up to that
  // count walks the same keys.
  c.ReturnString(file->config->GetKeyName(-1, index));
}

void ksFileFlush(Call& c) {
  FileRecord* file = OpenFileRecord(c);
  // The config stays set whether or not the write works, so after an error the script can go on
  // using the file and try again.
  if (file && !file->engine.FlushFile(file->config))
    c.Error(FileRecord::UnwrittenMessage(file->name));
}

void ksFileClose(Call& c) {
  FileRecord* file = c.Receiver<FileRecord>();
  // Uses the plain receiver rather than OpenFileRecord, so closing a file twice is harmless and
  // silent.
  if (!file || !file->config) return;
  const bool written = file->engine.CloseFile(file->config);
  // Cleared even when the write failed: the engine has had its CloseFile call, and neither a
  // second close nor the destructor may pass it the same pointer again. It comes before the error
  // is raised, so the record is already in its closed state by then.
  file->config = nullptr;
  if (!written) c.Error(FileRecord::UnwrittenMessage(file->name));
}

const NativeSpec kFileMethods[] = {
    {"write", Native<ksFileWrite>, 2, "key, value",
     "Stores the value (integer, boolean, number or text) under the key"},
    {"read", Native<ksFileRead>, 2, "key, default",
     "Returns the key's value as the default's type; an absent key is stored with the default"},
    {"getNumKeys", Native<ksFileGetNumKeys>, 0, "", "Returns the number of keys"},
    {"getKey", Native<ksFileGetKey>, 1, "index",
     "Returns the name of the key at index (\"\" past the last)"},
    {"flush", Native<ksFileFlush>, 0, "", "Writes the file now, keeping it open"},
    {"close", Native<ksFileClose>, 0, "",
     "Lets go of the file; the last object open on it writes it"},
};
// Given to NewRecordObject by ksOpenFile, which puts these methods on each file object.
const OwnProperties kFileProperties{kFileMethods};

// --- rawfile ---

RawFileRecord* OpenRawFileRecord(Call& c) {
  // The counterpart of OpenFileRecord for raw files: a null file marks the closed state. The
  // methods that touch the file go through here, so they may use raw->file without a test of their
  // own.
  RawFileRecord* record = c.Receiver<RawFileRecord>();
  if (record && !record->file) {
    c.Error("rawfile is closed!");
    return nullptr;
  }
  return record;
}

void ksRawFileSetPosition(Call& c) {
  RawFileRecord* raw = OpenRawFileRecord(c);
  if (!raw || !c.AtLeast(1)) return;
  int position = c.Int(0);
  if (c.ok()) raw->file->Seek(position);
}

void ksRawFileGetPosition(Call& c) {
  RawFileRecord* raw = OpenRawFileRecord(c);
  if (raw) c.ReturnInt(raw->file->Tell());
}

void ksRawFileGetSize(Call& c) {
  RawFileRecord* raw = OpenRawFileRecord(c);
  if (raw) c.ReturnInt(raw->file->Size());
}

// Reads from the current position and returns what it got, which may be fewer bytes than asked
// for. A negative count gives null, while a count of 0 or a position at the end gives an empty
// array.
void ksRawFileRead(Call& c) {
  RawFileRecord* raw = OpenRawFileRecord(c);
  if (!raw || !c.AtLeast(1)) return;
  int count = c.Int(0);
  if (!c.ok()) return;
  if (count < 0) return c.ReturnNull();
  // Never allocate more than the file can still give.
  int left = raw->file->Size() - raw->file->Tell();
  // A position past the end makes the difference negative: size 10 and position 12 give -2, which
  // becomes 0. With position 8 and a count of 100, left is 2 and only two bytes are allocated.
  if (left < 0) left = 0;
  std::vector<uint8_t> bytes;
  try {
    // Both numbers are at least 0 by now, so the cast to size_t cannot turn a negative into a huge
    // size.
    bytes.resize(size_t(count < left ? count : left));
  } catch (const std::bad_alloc&) {
    // The exception must not travel up through the JavaScript engine's frames, so running out of
    // memory becomes a null result for the script.
    return c.ReturnNull();
  }
  // An empty vector may have a null data pointer, so the read is left out when there is nothing to
  // fetch.
  int got = bytes.empty() ? 0 : raw->file->Read(bytes.data(), int(bytes.size()));
  // Cuts the array to what was really read; without this a short read would hand the script
  // trailing zero bytes. A negative result counts as nothing read.
  bytes.resize(size_t(got > 0 ? got : 0));
  c.ReturnObject(CreateByteArrayObject(c.cx, std::move(bytes)));
}

void ksRawFileWrite(Call& c) {
  RawFileRecord* raw = OpenRawFileRecord(c);
  if (!raw || !c.AtLeast(1)) return;
  // Used only after the check of c.ok() below, which covers an argument that is not a byte array.
  ByteArrayRecord* data = c.ByteArray(0);
  if (!c.ok()) return;
  // Tested after the argument, so a wrong argument is reported first even on a file opened for
  // reading.
  if (!raw->writeable) return c.Error("rawfile is not writeable!");
  int size = int(data->bytes.size());
  // An empty array succeeds without calling Write. Anything less than the full size counts as
  // failure, though part of the data may have reached the file.
  if (size > 0 && raw->file->Write(data->bytes.data(), size) < size)
    c.Error("rawfile.write() failed miserably!");
}

void ksRawFileClose(Call& c) {
  RawFileRecord* raw = c.Receiver<RawFileRecord>();
  // Destroying the IFile closes it. A second close resets an empty pointer, which does nothing.
  if (raw) raw->file.reset();
}

const NativeSpec kRawFileMethods[] = {
    {"setPosition", Native<ksRawFileSetPosition>, 1, "position", "Moves to the byte position"},
    {"getPosition", Native<ksRawFileGetPosition>, 0, "", "Returns the byte position"},
    {"getSize", Native<ksRawFileGetSize>, 0, "", "Returns the file's size in bytes"},
    {"read", Native<ksRawFileRead>, 1, "count", "Reads up to count bytes into a new byte array"},
    {"write", Native<ksRawFileWrite>, 1, "data",
     "Writes the bytes of a byte array at the position"},
    {"close", Native<ksRawFileClose>, 0, "", "Closes the file"},
};
const OwnProperties kRawFileProperties{kRawFileMethods};

// --- log ---

void ksLogWrite(Call& c) {
  // The plain receiver is enough here, as a log object has no closed state.
  LogRecord* log = c.Receiver<LogRecord>();
  if (!log || !c.AtLeast(1)) return;
  std::string text = c.String(0);
  if (c.ok()) log->log->Write(text);
}

void ksLogBeginBlock(Call& c) {
  LogRecord* log = c.Receiver<LogRecord>();
  if (!log || !c.AtLeast(1)) return;
  std::string name = c.String(0);
  // The nesting is kept by the LogFile, not by the record, so the record needs no count of open
  // blocks.
  if (c.ok()) log->log->BeginBlock(name);
}

void ksLogEndBlock(Call& c) {
  LogRecord* log = c.Receiver<LogRecord>();
  if (log) log->log->EndBlock();
}

const NativeSpec kLogMethods[] = {
    {"write", Native<ksLogWrite>, 2, "text", "Writes a line to the log"},
    {"beginBlock", Native<ksLogBeginBlock>, 1, "name",
     "Opens a named block; lines written until endBlock are indented"},
    {"endBlock", Native<ksLogEndBlock>, 0, "", "Closes the innermost block"},
};
const OwnProperties kLogProperties{kLogMethods};

// --- global functions ---

// The script's name, checked; false after reporting.
bool FileName(Call& c, std::string& name) {
  if (!c.AtLeast(1)) return false;
  name = c.String(0);
  if (!c.ok()) return false;
  // The path is tested only after a successful conversion, so name holds the script's real text.
  // Callers may pass it straight to the engine once this returns true, and must return at once on
  // false, since the error is already set.
  if (IsValidPath(name)) return true;
  c.Errorf("Invalid filename: '%s'", name.c_str());
  return false;
}

void ksGetFileList(Call& c) {
  // The argument is converted only when present; left out, the save directory is used.
  std::string directory = c.Has(0) ? c.String(0) : kSaveDirectory;
  if (!c.ok()) return;
  if (!IsValidPath(directory)) return c.Errorf("Invalid directory: '%s'", directory.c_str());
  std::vector<std::string> names;
  c.engine().GetFileList(directory, names);
  c.ReturnObject(NewStringArray(c.cx, names));
}

void ksFileExists(Call& c) {
  std::string name;
  if (!FileName(c, name)) return;
  std::string directory = c.Has(1) ? c.String(1) : kSaveDirectory;
  if (!c.ok()) return;
  // The directory comes from the script just as the name does, so it gets the same path check
  // before the engine sees it.
  if (!IsValidPath(directory)) return c.Errorf("Invalid directory: '%s'", directory.c_str());
  c.ReturnBool(c.engine().FileExists(directory, name));
}

void ksOpenFile(Call& c) {
  std::string name;
  if (!FileName(c, name)) return;
  ConfigFile* config = c.engine().OpenFile(name);
  if (!config) return c.Errorf("Could not open file '%s'", name.c_str());
  // The record takes the open file before the object exists. If the object cannot be made, the
  // record's destructor closes the file again, so no cleanup is needed here.
  c.ReturnObject(NewRecordObject(
      c.cx, kFileClass, std::make_unique<FileRecord>(c.engine(), config, name), &kFileProperties));
}

void ksOpenRawFile(Call& c) {
  std::string name;
  if (!FileName(c, name)) return;
  // Left out, the second argument means reading only, so a script has to ask before an existing
  // file is opened for writing.
  bool writeable = c.Has(1) ? c.Bool(1) : false;
  if (!c.ok()) return;
  std::unique_ptr<IFile> file = c.engine().OpenRawFile(name, writeable);
  // The message adds the engine's account of where it looked, so that the game maker can see why
  // the name was not found.
  if (!file)
    return c.Error("Could not open raw file '" + name + "'\n" +
                   c.engine().DescribeSearch("other/", name, false));
  auto record = std::make_unique<RawFileRecord>();
  record->file = std::move(file);
  // The record keeps the mode because write has to refuse on a file opened for reading.
  record->writeable = writeable;
  c.ReturnObject(NewRecordObject(c.cx, kRawFileClass, std::move(record), &kRawFileProperties));
}

void ksOpenLog(Call& c) {
  std::string name;
  if (!FileName(c, name)) return;
  LogFile* log = c.engine().OpenLog(name);
  if (!log) return c.Errorf("OpenLog() failed: Could not open file '%s'", name.c_str());
  // As with save files, the record owns the log before the object is made, so a failure here still
  // closes it through ~LogRecord.
  c.ReturnObject(NewRecordObject(c.cx, kLogClass, std::make_unique<LogRecord>(c.engine(), log),
                                 &kLogProperties));
}

void ksHashFromFile(Call& c) {
  std::string name;
  if (!FileName(c, name)) return;
  // Opened for reading only and held by this function alone: no script object is made, and the
  // file closes on return, also after an error.
  std::unique_ptr<IFile> file = c.engine().OpenRawFile(name, false);
  if (!file)
    return c.Error("HashFromFile could not open '" + name + "'\n" +
                   c.engine().DescribeSearch("other/", name, false));
  c.ReturnString(Md5HexOfFile(*file));
}

const NativeSpec kFileFunctions[] = {
    {"GetFileList", Native<ksGetFileList>, 1, "[directory]",
     "Returns the names of the files in a directory of the game (\"save\" when left out)"},
    {"FileExists", Native<ksFileExists>, 2, "filename[, directory]",
     "Kestal's own: returns whether the game has the file in the directory (\"save\" when left "
     "out), in its folder or its package; a save file open now counts"},
    {"OpenFile", Native<ksOpenFile>, 1, "filename",
     "Opens the save file save/filename (empty when new) as keys and values"},
    {"OpenRawFile", Native<ksOpenRawFile>, 2, "filename[, writeable]",
     "Opens other/filename to read bytes, or to write when writeable is true (created or "
     "emptied)"},
    {"OpenLog", Native<ksOpenLog>, 1, "filename",
     "Opens the log logs/filename, adding to its end"},
    {"HashFromFile", Native<ksHashFromFile>, 1, "filename",
     "Returns the MD5 digest of other/filename as 32 hexadecimal digits"},
};

}  // namespace

// Defines only the global functions. The methods are put on each object as it is created, through
// the property tables above.
bool RegisterFilesFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kFileFunctions);
}

// The object types scripts get from OpenFile, OpenRawFile and OpenLog. The method tables are the
// ones the live objects use, so the reference follows any change to them.
const ClassReference kFilesClasses[] = {
    {&kFileClass,
     "A save file in save/, shared by every object open on the same name",
     {kFileMethods},
     {}},
    {&kRawFileClass, "A file of bytes in other/", {kRawFileMethods}, {}},
    {&kLogClass, "A log file in logs/", {kLogMethods}, {}},
};

const GroupReference kFilesReference = {
    "Files",
    "Save files of keys and values, files of bytes, file lists and logs, all in the game's "
    "directory",
    kFileFunctions,
    kFilesClasses,
};

}  // namespace kestal
