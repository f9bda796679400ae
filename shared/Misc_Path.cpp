/*
 * Path helpers that mix pure string work on paths with queries of the file system. Existence
 * checks go through the platform's attributes or kind of a path. The extension helpers all build
 * on FindFileExtension, so they agree on what an extension is. PathsEqual compares paths by text
 * only, while SameFile first asks the platform for file identities. Most operations come as a
 * raw-buffer version and a CString version, and the CString version copies through std::string
 * into the raw one or a shared helper.
 */
#include "shared/Misc_Path.h"

#include "platform/base/FileKind.h"
#include "platform/base/FileSystem.h"
#include "platform/base/PathDialect.h"
#include "platform/base/SplitPath.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The platform's attributes of the path (which take the module's dialect); INVALID_FILE_ATTRIBUTES when missing.
DWORD Attributes(const char* path) {
  return path && *path ? GetFileAttributes(path) : INVALID_FILE_ATTRIBUTES;
}

}  // namespace

bool FileExists(const char* path) {
  const DWORD attributes = Attributes(path);
  // Offline entries count as missing, so a file must be present and not a directory.
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_OFFLINE));
}

bool DirectoryExists(const char* path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool NameTaken(const char* path) {
  // Null or empty paths are rejected here, without asking the platform.
  return path && *path && plat::KindOf(path, plat::Links::Keep);
}

bool IsRelativePath(const char* path) {
  if (!path || !*path)
    return true;
  if (plat::HasDrive(path))
    return false;
  // A leading double backslash is absolute, but a single leading backslash such as "\foo" reaches
  // the last test and counts as relative.
  if (path[0] == '\\' && path[1] == '\\')
    return false;
  return path[0] != '/';
}

const char* FindFileExtension(const char* path) {
  if (!path)
    return nullptr;
  // Scans backward from the end, so the last dot wins: "dir/file.tar.gz" gives ".gz", and a
  // separator met first ("dir.d/file") means there is no extension.
  for (size_t i = std::strlen(path); i-- > 0;) {
    if (IsSeparator(path[i]))
      return nullptr;
    if (path[i] == '.') {
      // A dot at the very start or right after another dot gives no extension, so ".profile" and
      // "a..b" return null.
      if (i == 0 || path[i - 1] == '.')
        return nullptr;
      return path + i;
    }
  }
  return nullptr;
}

void CutToDirectory(char* path) {
  if (!path)
    return;
  if (const size_t start = plat::NameStart(path); start > 0) {
    // The cut falls on the separator before the name when there is one, so "C:\a\b.txt" becomes
    // "C:\a".
    path[IsSeparator(path[start - 1]) ? start - 1 : start] = '\0';
    return;
  }
  // A bare name has no folder part, and only its last extension is cut: "file.txt" becomes "file".
  if (char* dot = std::strrchr(path, '.'))
    *dot = '\0';
}

void CutToDirectory(CString& path) {
  std::string text(path.View());
  CutToDirectory(text.data());
  path = text.c_str();
}

void FileNameOfPath(const char* path, char* out, size_t max) {
  if (!out)
    return;
  out[0] = '\0';
  if (!path)
    return;
  const char* name = path + plat::NameStart(path);
  // The bound is on every character written, dots included, so the copy never passes the end of `out`.
  size_t n = 0;
  while (name[n] && n < max) {
    out[n] = name[n];
    ++n;
  }
  // Up to max characters are copied and the terminator follows them, so `out` needs max + 1 bytes.
  out[n] = '\0';
}

CString FileNameOfPath(const char* path) {
  if (!path)
    return CString();
  const size_t length = std::strlen(path);
  std::string out(length + 1, '\0');
  // The buffer holds length + 1 bytes, so the name can never be truncated.
  FileNameOfPath(path, out.data(), length);
  return CString(out.c_str());
}

namespace {
std::string ReplacedExtension(const char* newExt, const char* path) {
  std::string result(path);
  if (const char* dot = FindFileExtension(path))
    result.resize(static_cast<size_t>(dot - path));
  // A null or empty newExt only removes the old extension, and "log" or ".log" both turn "a/b.txt"
  // into "a/b.log".
  if (newExt && *newExt) {
    if (*newExt != '.')
      result += '.';
    result += newExt;
  }
  return result;
}
}  // namespace

bool ReplaceExtension(const char* newExt, char* path, size_t size) {
  if (!path)
    return false;
  const std::string result = ReplacedExtension(newExt, path);
  // `size` counts the terminator, and on failure `path` is left unchanged.
  if (result.size() + 1 > size)
    return false;
  std::memcpy(path, result.c_str(), result.size() + 1);
  return true;
}

void ReplaceExtension(const char* newExt, CString& path) {
  path = ReplacedExtension(newExt, path.GetString()).c_str();
}

void AppendBackslash(CString& path) {
  if (path.IsEmpty())
    return;
  // All trailing separators of either kind collapse into one backslash, so "C:\dir//" becomes
  // "C:\dir\".
  path.TrimRight("\\/");
  path += '\\';
}

namespace {
// The lexical form PathsEqual compares (see there). A drive stays as written: it is a segment like any other.
std::string LexicalForm(const char* path) {
  const std::string_view text = path ? path : "";
  std::string form = !text.empty() && IsSeparator(text.front()) ? "/" : "";
  bool first = true;
  for (size_t start = 0; start <= text.size();) {
    size_t end = start;
    while (end < text.size() && !IsSeparator(text[end]))
      ++end;
    const std::string_view segment = text.substr(start, end - start);
    // Empty and "." segments are dropped while ".." is kept, and separators become '/': "\a\.\b//"
    // gives "/a/b".
    if (!segment.empty() && segment != ".") {
      if (!first)
        form += '/';
      form += segment;
      first = false;
    }
    start = end + 1;
  }
  // A non-empty path that loses every segment, such as "./", becomes "."; a null path and "" both
  // give "".
  return form.empty() && !text.empty() ? std::string(".") : form;
}
}  // namespace

bool PathsEqual(const char* a, const char* b) { return LexicalForm(a) == LexicalForm(b); }

bool SameFile(const char* a, const char* b) {
  if (!a || !*a || !b || !*b)
    return false;
  const std::optional<plat::FileIdentity> fileA = plat::IdentityOf(a), fileB = plat::IdentityOf(b);
  // If either identity is known, the paths match only when both are known and equal.
  if (fileA || fileB)
    return fileA == fileB;
  if (PathsEqual(a, b))
    return true;
  const std::string_view textA = a, textB = b;
  if (textA.substr(plat::NameStart(textA)) != textB.substr(plat::NameStart(textB)))
    return false;
  // A folder is a shorter path, down to "." or a root, which are there: the walk ends.
  const std::string folderA = plat::FolderOf(textA), folderB = plat::FolderOf(textB);
  // The walk stops once neither folder is shorter than its path; if only one side can still
  // shrink, the recursion goes on.
  if (folderA.size() >= textA.size() && folderB.size() >= textB.size())
    return false;
  return SameFile(folderA.c_str(), folderB.c_str());
}

bool HasExtensionFromList(const char* name, const char* list, int caseSensitive) {
  if (!name || !*name || !list || !*list)
    return false;
  // Tokens are split on these characters, so a token such as "tar.gz" becomes "tar" and "gz", and
  // "a.tar.gz" matches through "gz".
  static const char separators[] = ",. \t\n\"";
  const size_t nameLength = std::strlen(name);
  const char* p = list;
  while (*p) {
    const size_t skip = std::strspn(p, separators);
    p += skip;
    const size_t length = std::strcspn(p, separators);
    if (length == 0)
      break;
    // The name needs at least one character before the '.' and the extension.
    if (nameLength > length + 1) {
      // For name "a.txt" and token "txt", tail points at the '.' at index 1 and the candidate is
      // "txt".
      const char* tail = name + nameLength - length - 1;
      if (*tail == '.') {
        const CString extension(std::string(p, length));
        const CString candidate(tail + 1);
        const int compare = caseSensitive ? candidate.Compare(extension) : candidate.CompareNoCase(extension);
        if (compare == 0)
          return true;
      }
    }
    p += length;
  }
  return false;
}

CPathParts SplitPath(const char* path) {
  if (!path)
    return CPathParts();
  const plat::PathParts parts = plat::SplitPathParts(path);
  return {CString(parts.drive), CString(parts.directory), CString(parts.name), CString(parts.extension)};
}

CString MakePath(const char* drive, const char* directory, const char* name, const char* extension) {
  CString path;
  if (drive && *drive) {
    // Only the drive's first character is kept, so "C" and "C:" both give "C:".
    path += drive[0];
    path += ':';
  }
  if (directory && *directory) {
    path += directory;
    // MakePath("C", "\dir", "f", "txt") gives "C:\dir\f.txt".
    if (!IsSeparator(directory[std::strlen(directory) - 1]))
      path += '\\';
  }
  if (name)
    path += name;
  if (extension && *extension) {
    if (*extension != '.')
      path += '.';
    path += extension;
  }
  return path;
}
