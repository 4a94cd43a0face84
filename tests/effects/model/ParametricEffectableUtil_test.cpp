/*
 * Checks that collecting the parameters of a list of effects appends them to a given vector,
 * effect by effect in list order.
 */
#include "orvanta/effects/model/ParametricEffectableUtil.h"

#include <gtest/gtest.h>

#include <memory>

#include "orvanta/effects/library/Blur.h"
#include "orvanta/effects/model/VectorEffectable.h"
#include "support/parameters/FakeEffect.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

TEST(ParametricEffectableUtil, AppendsEachEffectsParametersInListOrder) {
  auto const project = std::make_shared<testing::FakeProject>();
  auto const first = std::make_shared<Blur>(project);
  auto const second = std::make_shared<Blur>(project);
  VectorEffectable list;
  list.addEffect(first);
  // An effect that adds no parameters sits between the two blurs, to show that it leaves no gap or
  // null entry in the result.
  list.addEffect(std::make_shared<testing::FakeEffect>("Empty", project));
  list.addEffect(second);

  // The vector starts with one entry, so the result must hold five: that one, then foo and
  // intensity from each of the two listed blurs.
  auto const existing = std::make_shared<Blur>(project);
  MTVector<std::shared_ptr<ParameterInterface const>> parameters(project);
  parameters.push_back(existing->foo());
  ParametricEffectableUtil::addEffectablesParameters(&list, &parameters);
  EXPECT_EQ(parameters, (std::vector<std::shared_ptr<ParameterInterface const>>{
                            existing->foo(), first->foo(), first->intensity(), second->foo(),
                            second->intensity()}));
}

}  // namespace
}  // namespace Orvanta
