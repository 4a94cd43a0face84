#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvanta/model/ExtraDataProvider.h"

namespace Orvanta::testing {

// An extra-data provider answering to the key "memo" that holds no value and takes none.
class MemoProvider : public ExtraDataProvider {
 public:
  [[nodiscard]] MemoProvider* clone() const override { return new MemoProvider(*this); }
  std::vector<std::string> keys() const override { return {"memo"}; }
  bool respondsToKey(std::string const& key) const override { return key == "memo"; }
  std::shared_ptr<XMLableCloneable const> valueForKey(std::string const&) const override {
    return nullptr;
  }
  bool setValueForKey(std::string const&, std::shared_ptr<XMLableCloneable>) override {
    return false;
  }
};

}  // namespace Orvanta::testing
