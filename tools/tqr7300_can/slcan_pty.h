// The pseudo-terminal the slcan bridge serves its client on (Linux): the
// master side is the bridge's, the slave's path is what clients open. The
// bridge keeps a descriptor of the slave itself, so the master never reports
// a hang-up while no client has it open (between two clients), and sets the
// slave raw, so CR reaches the client as CR whatever the client sets.
#pragma once

#include <string>

namespace tqr7300::tool {

class SlcanPty {
public:
    SlcanPty() = default;
    ~SlcanPty();
    SlcanPty(const SlcanPty&) = delete;
    SlcanPty& operator=(const SlcanPty&) = delete;

    // False with `error` saying why.
    bool Open(std::string* error);
    // Makes `path` a symbolic link to the slave, replacing a symbolic link
    // already there (a file of another kind is left alone: false). The link
    // is removed again when this object goes, if it still points here.
    bool PlaceLink(const std::string& path, std::string* error);

    // Non-blocking.
    int Master() const { return master_; }
    const std::string& Path() const { return path_; }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::string link_;
};

}  // namespace tqr7300::tool
