/*
 * Creates a uniquely named directory under the system's temporary folder and deletes it with its
 * contents when the object is destroyed. Tests pass its path on through Path or Expand and look at
 * the results with Entries. One object owns the directory; a copy would delete it under the
 * other's feet, so copying is disabled.
 */
#pragma once

#include <stdlib.h>  // NOLINT(modernize-deprecated-headers): mkdtemp is POSIX, not in <cstdlib>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

// A fresh, empty directory for one test's output, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantreel-test-XXXXXX").string();
        // mkdtemp replaces the X characters in `pattern` itself, so the final name is known only
        // after this call.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a scratch directory in " + pattern);
        }
        path_ = pattern;
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    // Lists direct children only, by bare name and in no particular order.
    [[nodiscard]] std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        std::transform(std::filesystem::directory_iterator(path_), std::filesystem::directory_iterator(),
                       std::back_inserter(names), [](const std::filesystem::directory_entry& entry) {
                           return entry.path().filename().string();
                       });
        return names;
    }

    // `args` with a leading "@" in each replaced by this directory's path.
    [[nodiscard]] std::vector<std::string> Expand(const std::vector<std::string>& args) const {
        std::vector<std::string> expanded(args.size());
        std::transform(args.begin(), args.end(), expanded.begin(), [this](const std::string& a) {
            // If the directory is /tmp/d, "@/a.txt" becomes "/tmp/d/a.txt", "@" becomes "/tmp/d",
            // and "a@b" stays as it is.
            return !a.empty() && a[0] == '@' ? path_.string() + a.substr(1) : a;
        });
        return expanded;
    }

private:
    std::filesystem::path path_;
};
