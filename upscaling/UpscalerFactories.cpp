/*
 * Fills the host's factory library with the upscaling methods and reads their names back from it.
 * The table in catalogue() is the one place that says which method belongs to which sub-name:
 * register_all() walks it and adds a factory per entry, and methods() asks the library for the
 * paths under one sub-name. The table's methods can therefore be listed only after register_all()
 * has run.
 */
#include "UpscalerFactories.h"

#include <functional>
#include <memory>

#include "FactoryLib.h"
#include "UpscalerTypes.h"

namespace Durvex {

namespace {

template <class T>
class UpscalerFactory : public Orvane::Factory {
  public:
    std::unique_ptr<Orvane::FactoryProduct> create() const override {
        return std::make_unique<T>();
    }
};

struct Entry {
    std::string name;
    std::shared_ptr<Orvane::Factory> factory;
};

// Takes the name and the created class from the same T, so the two cannot drift apart.
template <class T>
Entry entry() {
    return {T::type(), std::make_shared<UpscalerFactory<T>>()};
}

// Sub-name and its methods, in the order the dialogs list them.
std::vector<std::pair<std::string, std::vector<Entry>>> catalogue() {
    // A method may stand under several sub-names, as Power does under three; each entry then has
    // its own factory object and path.
    return {
        {"upgridder",
         {entry<PowerUpscalerType>(), entry<MaxUpscalerType>(), entry<MinUpscalerType>(),
          entry<MedianUpscalerType>(), entry<SumUpscalerType>(), entry<NumberUpscalerType>(),
          entry<MostProbableUpscalerType>(), entry<DykstraParsonCoeffUpscalerType>()}},
        {PorosityUpscalerType::type(),
         {entry<PowerUpscalerType>(), entry<MinUpscalerType>(), entry<MaxUpscalerType>(),
          entry<MedianUpscalerType>(), entry<SumUpscalerType>()}},
        {PermeabilityUpscalerType::type(),
         {entry<PowerUpscalerType>(), entry<DiagTensorUpscalerType>(),
          entry<ArithmeticHarmonicUpscalerType>(), entry<HarmonicArithmeticUpscalerType>(),
          entry<CardwellParsonUpscalerType>(), entry<SymCardwellParsonUpscalerType>(),
          entry<EFConformUpscalerType>(), entry<EFMixedUpscalerType>(),
          entry<DFPressureSolverUpscalerType>(), entry<MixedPressureSolverUpscalerType>()}},
        {IndicatorUpscalerType::type(),
         {entry<MostProbableUpscalerType>(), entry<MinUpscalerType>(), entry<MaxUpscalerType>(),
          entry<MedianUpscalerType>()}},
    };
}

}  // namespace

std::string DurvexGridObjUpscalerFactoriesDomain() {
    return "DurvexGridObjUpscalerFactories";
}

void UpscalerFactories::register_all() {
    Orvane::FactoryLib* lib = Orvane::FactoryLib::instance();
    for (auto& [sub, entries] : catalogue())
        for (auto& e : entries)
            lib->add(Orvane::NamingService::path(DurvexGridObjUpscalerFactoriesDomain(), sub) +
                         "/" + e.name,
                     e.factory);
}

void UpscalerFactories::unregister_all() {
    Orvane::FactoryLib::instance()->remove_domain(DurvexGridObjUpscalerFactoriesDomain());
}

// Taking the last path component undoes what register_all() appended: a path ending in "/Power"
// gives back "Power", the method's type().
std::vector<std::string> UpscalerFactories::methods(const std::string& sub_name) {
    std::vector<std::string> names;
    for (const std::string& path : Orvane::FactoryLib::instance()->names(
             Orvane::NamingService::path(DurvexGridObjUpscalerFactoriesDomain(), sub_name)))
        names.push_back(Orvane::PathName::basename(path));
    return names;
}

}  // namespace Durvex
