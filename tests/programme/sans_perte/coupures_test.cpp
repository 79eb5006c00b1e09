// The gestures of several steps (the local base replaced, swapped or emptied, a backup written, acts moved),
// stopped between their steps: nothing lost there either.
#include "programme/sans_perte/coupures.h"
#include "programme/sans_perte/suite.h"

namespace sans_perte {
namespace {

class SansPerteCoupures : public SansPerte {};

TEST_P(SansPerteCoupures, ChaqueGesteArreteEntreSesEtapes) {
  const Echange e = coupees().at(static_cast<std::size_t>(GetParam()));
  const QStringList fautes = coupe(e);
  EXPECT_TRUE(fautes.isEmpty()) << fautes.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Echanges, SansPerteCoupures, ::testing::Range(0, static_cast<int>(coupees().size())));

}  // namespace
}  // namespace sans_perte
