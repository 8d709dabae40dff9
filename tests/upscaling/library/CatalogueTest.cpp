/*
 * Checks what the upscaling library offers once it is initialised: the method names listed for
 * each class of upscaler, the values each method accepts, the names of the cell mappers, and the
 * counting of initialisations. init() resets the host and initialises before each test row and
 * cleanup() terminates after it, so rows don't depend on one another. The catalogue is reached
 * from two sides: as lists of names, and as real upscalers created through the host's factory
 * library. Lists are compared as vectors, so the order of the names counts as well.
 */
#include <QTest>
#include <memory>

#include "Durvex_upscaling_init.h"
#include "FactoryLib.h"
#include "GridObjCellMapper.h"
#include "GridObjUpscaler.h"
#include "HostFixture.h"
#include "LibraryTests.h"
#include "UpscalerFactories.h"
#include "UpscalerTypes.h"

using namespace Durvex;
using Names = std::vector<std::string>;
// Needed for a list of names to be a column of the test tables: addColumn and QFETCH go through
// Qt's meta-type system.
Q_DECLARE_METATYPE(Names)

class CatalogueTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        Test::reset_host();
        Durvex_upscaling_init::initialize();
    }
    void cleanup() { Durvex_upscaling_init::terminate(); }

    void listings_data() {
        QTest::addColumn<QString>("sub");
        QTest::addColumn<Names>("expected");
        QTest::newRow("upgridder")
            << "upgridder" << Names{"Power", "Max",    "Min",          "Median",
                                    "Sum",   "Number", "MostProbable", "DykstraParsonCoeff"};
        QTest::newRow("porosity") << "porosity" << Names{"Power", "Min", "Max", "Median", "Sum"};
        QTest::newRow("permeability") << "permeability"
                                      << Names{"Power",
                                               "DiagTensor",
                                               "ArithmeticHarmonic",
                                               "HarmonicArithmetic",
                                               "CardwellParson",
                                               "SymCardwellParson",
                                               "EFConform",
                                               "EFMixed",
                                               "DFPressureSolver",
                                               "MixedPressureSolver"};
        QTest::newRow("indicator") << "indicator" << Names{"MostProbable", "Min", "Max", "Median"};
        // A class nobody registered gives an empty list, not an error.
        QTest::newRow("unknown class") << "velocity" << Names{};
    }
    void listings() {
        QFETCH(QString, sub);
        QFETCH(Names, expected);
        QCOMPARE(UpscalerFactories::methods(sub.toStdString()), expected);
    }

    // The first initialisation registers, the last termination removes; in between the
    // catalogue is listed once.
    void registrationIsCounted() {
        // init() has already initialised once, so this call brings the count to 2, and porosity
        // must still list five methods, not ten.
        Durvex_upscaling_init::initialize();
        QCOMPARE(Durvex_upscaling_init::count(), 2);
        QCOMPARE(UpscalerFactories::methods("porosity").size(), size_t(5));
        Durvex_upscaling_init::terminate();
        // One of two initialisations is undone, so the list must still be whole; only the next
        // terminate() empties it.
        QCOMPARE(UpscalerFactories::methods("porosity").size(), size_t(5));
        Durvex_upscaling_init::terminate();
        QVERIFY(UpscalerFactories::methods("porosity").empty());
        // Both initialisations are undone by now; this one gives cleanup() its matching call to
        // terminate.
        Durvex_upscaling_init::initialize();
    }

    void classNames() {
        QCOMPARE(PorosityUpscalerType::type(), std::string("porosity"));
        QCOMPARE(PermeabilityUpscalerType::type(), std::string("permeability"));
        QCOMPARE(IndicatorUpscalerType::type(), std::string("indicator"));
    }

    void accepts_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<float>("parameter");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<bool>("zero");
        // The four Power rows show that the answer depends on the parameter and not on the method
        // alone: 1 takes any sign, 2 refuses negatives but takes zero, while 0 and -1 refuse both,
        // since a geometric mean needs logarithms and a harmonic one divides by the values.
        QTest::newRow("arithmetic") << "Power" << 1.0f << true << true;
        QTest::newRow("power 2") << "Power" << 2.0f << false << true;
        QTest::newRow("geometric") << "Power" << 0.0f << false << false;
        QTest::newRow("harmonic") << "Power" << -1.0f << false << false;
        for (const char* m : {"Max", "Min", "Median", "Sum", "Number", "MostProbable"})
            QTest::newRow(m) << m << 1.0f << true << true;
        QTest::newRow("DykstraParsonCoeff") << "DykstraParsonCoeff" << 1.0f << false << false;
        for (const char* m :
             {"ArithmeticHarmonic", "HarmonicArithmetic", "CardwellParson", "SymCardwellParson"})
            QTest::newRow(m) << m << 1.0f << false << false;
        // Unlike the averages in the group above, these take zero; negatives are refused by both
        // groups.
        for (const char* m :
             {"DiagTensor", "EFConform", "EFMixed", "DFPressureSolver", "MixedPressureSolver"})
            QTest::newRow(m) << m << 1.0f << false << true;
    }
    void accepts() {
        QFETCH(QString, method);
        QFETCH(float, parameter);
        QFETCH(bool, negative);
        QFETCH(bool, zero);
        Orvane::Factory* f = Orvane::FactoryLib::instance()->find_in_domain(
            DurvexGridObjUpscalerFactoriesDomain(), method.toStdString());
        // QVERIFY leaves the test function when it fails, so a name that isn't found stops here
        // and f is never used while null.
        QVERIFY(f);
        std::unique_ptr<Orvane::FactoryProduct> product = f->create();
        // The factory hands out the general product type, and the cast checks that it really is an
        // upscaler. The pointer is borrowed: product keeps ownership and must outlive its use.
        auto* upscaler = dynamic_cast<GridObjUpscaler*>(product.get());
        QVERIFY(upscaler);
        QCOMPARE(upscaler->method_name(), method.toStdString());
        QCOMPARE(upscaler->accepts_negative_value(parameter), negative);
        QCOMPARE(upscaler->accepts_zero_value(parameter), zero);
    }

    void mappers_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<Names>("expected");
        QTest::newRow("geometric") << QString::fromStdString(GeoSGridCellMapper::type())
                                   << Names{"GeoSGridCellMapper/geometric"};
        QTest::newRow("meta-model")
            << QString::fromStdString(MetaSGridCellMapper::type())
            << Names{"MetaSGridCellMapper/parametric", "MetaSGridCellMapper/stratigraphic",
                     "MetaSGridCellMapper/k-constrained geometric"};
        // The full list is the geometric mapper followed by the three meta-model ones, in the same
        // order as in their own row.
        QTest::newRow("all") << QString()
                             << Names{"GeoSGridCellMapper/geometric",
                                      "MetaSGridCellMapper/parametric",
                                      "MetaSGridCellMapper/stratigraphic",
                                      "MetaSGridCellMapper/k-constrained geometric"};
        QTest::newRow("unknown") << "NoSuchMapper" << Names{};
    }
    void mappers() {
        QFETCH(QString, family);
        QFETCH(Names, expected);
        // The list starts with a stale name to check that mapper_list_names replaces the contents
        // instead of appending; in the unknown row the result must be empty.
        Names names{"left over"};
        GridObjCellMapper::mapper_list_names(names, family.toStdString());
        QCOMPARE(names, expected);
    }
};

int runCatalogueTest(int argc, char** argv) {
    CatalogueTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "CatalogueTest.moc"
