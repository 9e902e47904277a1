#pragma once
// DOS file names: a base of 1 to 8 characters and an extension of up to 3, without a path,
// found in a host folder whatever the case of the letters there.
#include <filesystem>
#include <optional>
#include <string>

namespace blockshift::platform {

// The name as the host should see it ("abc." becomes "abc"), or nothing when DOS would
// refuse it: no base, a part too long, a path, a wildcard or a character DOS does not allow.
std::optional<std::string> checkDosName(const char* name);

// The regular file in `folder` whose name equals `name` but for the case of ASCII letters;
// an exact match wins, then the first in byte order. Nothing when there is none.
std::optional<std::filesystem::path> findDosFile(const std::filesystem::path& folder,
                                                 const std::string& name);

} // namespace blockshift::platform
