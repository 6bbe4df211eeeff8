#pragma once
// The directory of a single node: the rooms of the hub's own realm, answered at once.
#include "cluster/directory.h"

namespace roomserver {

class LocalDirectory final : public Directory {
  public:
    void List(Realm& realm, const RealmKey& key, const Lobby& lobby,
              std::shared_ptr<const Filter> filter, uint64_t budget, std::size_t max,
              Done<Listing> done) override;
    void JoinRandom(Realm& realm, const RealmKey& key, const Lobby& lobby,
                    std::shared_ptr<const Filter> filter, uint64_t budget,
                    Done<Seat> done) override;
    void Join(Realm& realm, const RealmKey& key, const std::string& name,
              const std::string& reservation, Done<Seat> done) override;
    void Create(Realm& realm, const RealmKey& key, const EntryUpdate& entry,
                Done<Seat> done) override;
    // The realm itself is the directory: nothing to publish.
    void Update(const RealmKey&, const EntryUpdate&) override {}
    void Remove(const RealmKey&, const std::string&, const Lobby&) override {}
    bool Up() const override { return true; }
};

}  // namespace roomserver
