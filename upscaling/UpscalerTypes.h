#pragma once
// The upscaling methods and property classes the library knows, each named by its static
// type(). The methods say which values they can average: a harmonic or geometric average needs
// positive values, a permeability is never negative, a flow-based method takes zero-permeability
// cells as barriers.
#include <cmath>
#include <string>

#include "GridObjUpscaler.h"

namespace Durvex {

// A method that averages any value (order statistics, sums, counts, codes).
template <class Self>
class AnyValueUpscaler : public GridObjUpscaler {
  public:
    std::string method_name() const override { return Self::type(); }
    bool accepts_negative_value(float) const override { return true; }
    bool accepts_zero_value(float) const override { return true; }
};

// A permeability method: never negative; zero only where the method has no harmonic part.
template <class Self, bool zero_ok>
class PermeabilityMethodUpscaler : public GridObjUpscaler {
  public:
    std::string method_name() const override { return Self::type(); }
    bool accepts_negative_value(float) const override { return false; }
    bool accepts_zero_value(float) const override { return zero_ok; }
};

// Power average of exponent p: p = 1 takes any value, p > 0 non-negative values, p <= 0
// (harmonic, geometric) positive values only.
class PowerUpscalerType : public GridObjUpscaler {
  public:
    static std::string type() { return "Power"; }
    std::string method_name() const override { return type(); }
    bool accepts_negative_value(float p) const override { return p == 1.0f; }
    bool accepts_zero_value(float p) const override { return p > 0.0f; }
};

class MaxUpscalerType : public AnyValueUpscaler<MaxUpscalerType> {
  public:
    static std::string type() { return "Max"; }
};
class MinUpscalerType : public AnyValueUpscaler<MinUpscalerType> {
  public:
    static std::string type() { return "Min"; }
};
class MostProbableUpscalerType : public AnyValueUpscaler<MostProbableUpscalerType> {
  public:
    static std::string type() { return "MostProbable"; }
};
class SumUpscalerType : public AnyValueUpscaler<SumUpscalerType> {
  public:
    static std::string type() { return "Sum"; }
};
class MedianUpscalerType : public AnyValueUpscaler<MedianUpscalerType> {
  public:
    static std::string type() { return "Median"; }
};
class NumberUpscalerType : public AnyValueUpscaler<NumberUpscalerType> {
  public:
    static std::string type() { return "Number"; }
};

// The Dykstra-Parsons coefficient is a ratio of percentiles of positive values.
class DykstraParsonCoeffUpscalerType : public GridObjUpscaler {
  public:
    static std::string type() { return "DykstraParsonCoeff"; }
    std::string method_name() const override { return type(); }
    bool accepts_negative_value(float) const override { return false; }
    bool accepts_zero_value(float) const override { return false; }
};

class DiagTensorUpscalerType : public PermeabilityMethodUpscaler<DiagTensorUpscalerType, true> {
  public:
    static std::string type() { return "DiagTensor"; }
};
class CardwellParsonUpscalerType
    : public PermeabilityMethodUpscaler<CardwellParsonUpscalerType, false> {
  public:
    static std::string type() { return "CardwellParson"; }
};
class SymCardwellParsonUpscalerType
    : public PermeabilityMethodUpscaler<SymCardwellParsonUpscalerType, false> {
  public:
    static std::string type() { return "SymCardwellParson"; }
};
class ArithmeticHarmonicUpscalerType
    : public PermeabilityMethodUpscaler<ArithmeticHarmonicUpscalerType, false> {
  public:
    static std::string type() { return "ArithmeticHarmonic"; }
};
class HarmonicArithmeticUpscalerType
    : public PermeabilityMethodUpscaler<HarmonicArithmeticUpscalerType, false> {
  public:
    static std::string type() { return "HarmonicArithmetic"; }
};
class EFConformUpscalerType : public PermeabilityMethodUpscaler<EFConformUpscalerType, true> {
  public:
    static std::string type() { return "EFConform"; }
};
class EFMixedUpscalerType : public PermeabilityMethodUpscaler<EFMixedUpscalerType, true> {
  public:
    static std::string type() { return "EFMixed"; }
};
class DFPressureSolverUpscalerType
    : public PermeabilityMethodUpscaler<DFPressureSolverUpscalerType, true> {
  public:
    static std::string type() { return "DFPressureSolver"; }
};
class MixedPressureSolverUpscalerType
    : public PermeabilityMethodUpscaler<MixedPressureSolverUpscalerType, true> {
  public:
    static std::string type() { return "MixedPressureSolver"; }
};

// Property classes: the host's property class names.
class PorosityUpscalerType {
  public:
    static std::string type() { return "porosity"; }
};
class PermeabilityUpscalerType {
  public:
    static std::string type() { return "permeability"; }
};
class IndicatorUpscalerType {
  public:
    static std::string type() { return "indicator"; }
};

}  // namespace Durvex
