#pragma once

#include <cstddef>
#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/components/LinkCollection.h"
#include "orvanta/media/components/LinkRules.h"
#include "orvanta/media/core/Media.h"

namespace Orvanta {

class XMLOptions;

// The links of a media (a media, a group, a unified media), written once: every link operation
// but `canLink` goes to the holder's own `LinkCollection` with the holder as the linking media,
// locking and reporting as `kRules` says; a change that throws reports nothing.
//
// `Holder` derives from it and reports its own changes through a public `reportChange() const`.
// `Media` is a virtual base here and in the interfaces that name it, so this class supplies the
// link operations beside them:
//
//   class Group : public AbstractUnifiedMedia, ..., public LinkForwarding<Group, LinkRules::kQuiet>
//
// The member definitions are in LinkForwardingImpl.h: the holder's .cpp includes it and
// instantiates the holder's specialisation, which the holder's header declares `extern`.
template <typename Holder, LinkRules kRules>
class ORVANTA_EXPORT LinkForwarding : public virtual Media {
 public:
  ~LinkForwarding() override;

  void joinLinkGroup(std::shared_ptr<Media> const& other) override;
  void addLink(std::shared_ptr<Media const> const& other) override;
  void removeLink(std::shared_ptr<Media const> const& other) override;
  void restoreLink(std::shared_ptr<Media const> const& other, std::size_t index) override;
  bool isLinked(std::shared_ptr<Media const> const& other) const override;
  LinkIterator linkBegin() override;
  ConstLinkIterator linkBegin() const override;
  LinkIterator linkEnd() override;
  ConstLinkIterator linkEnd() const override;

 protected:
  // No links. A copy of a holder has none either.
  LinkForwarding();
  LinkForwarding(LinkForwarding const& other);
  LinkForwarding& operator=(LinkForwarding const&) = delete;

  // Writes the links for the holder's XML, nothing when there are none; no lock.
  void linksXML(XMLOptions& options, int indentation) const;

 private:
  Holder const& holder() const { return static_cast<Holder const&>(*this); }
  // One report of the holder's change when `kReport`.
  template <bool kReport>
  void reported() const;

  std::unique_ptr<LinkCollection> links_;
};

}  // namespace Orvanta
