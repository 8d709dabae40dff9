/*
 * Adds up bulk, net and pore volumes of the fine cells per coarse cell and uses them to set coarse
 * porosity, pore volume and activity. compute must run first, since it fills the sums that the
 * other methods read. apply then rewrites the outputs and fills stays_active, which
 * porosity_above_one and balance take as input. balance finally compares the fine and coarse
 * totals in one line of text.
 */
#include "PoreVolumes.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "SGrid.h"
#include "SGridCellMapper.h"
#include "UpscaleRequest.h"

namespace Durvex {

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Porosity x weights of fine cell f, NaN where one of them has no value.
double pore_fraction(const UpscaleRequest& r, size_t f) {
    const Orvane::GridProperty& poro = *r.fine_properties.front();
    // NaN carries through the products below, so one missing factor makes the whole result NaN and
    // callers need a single test.
    double v = poro.has_value(f) ? double(poro.values()[f]) : kNaN;
    for (const Orvane::GridProperty* p : r.weight_properties)
        v *= p->has_value(f) ? double(p->values()[f]) : kNaN;
    return v;
}

// Reads the weights without checking for missing values, so it may be called only for a cell whose
// pore_fraction is not NaN. Without weight properties the result is 1.
double net_weight(const UpscaleRequest& r, size_t f) {
    double w = 1;
    for (const Orvane::GridProperty* p : r.weight_properties) w *= double(p->values()[f]);
    return w;
}

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// The relative change in per cent, with three decimals; "0.000 %" when it rounds to nothing.
std::string change(double fine, double coarse) {
    // A zero fine total has no relative change, so it is put into words instead of being divided
    // by.
    if (fine == 0) return coarse == 0 ? "0.000 %" : "from nothing";
    const double percent = 100 * (coarse - fine) / fine;
    // Catches tiny changes of either sign, which would otherwise print as "+0.000 %" or "-0.000
    // %". From 200 to 201 the text is "+0.500 %".
    if (std::abs(percent) < 0.0005) return "0.000 %";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%+.3f %%", percent);
    return buf;
}

}  // namespace

bool PoreVolumes::compute(const UpscaleRequest& r, std::string& error) {
    const auto& fg = r.fine->geometry();
    const auto& cg = r.coarse->geometry();
    SGridCellMapper::Request m{r.fine,      r.coarse,      r.mapper,
                               r.fine_mask, r.coarse_mask, r.fault_management};
    // selected maps the fine cells of the request's mask; every maps them all and stays empty when
    // activity is kept, as the totals it serves are not needed then.
    std::vector<long> selected, every;
    if (!SGridCellMapper::coarse_of(m, selected, error)) return false;
    if (r.activity != UpscaleRequest::Activity::Keep) {
        // The inactive fine cells count in what a coarse cell could hold.
        m.fine_mask.assign(fg.cell_count(), 1);
        if (!SGridCellMapper::coarse_of(m, every, error)) return false;
    }
    coarse_.assign(cg.cell_count(), Sums());
    coarse_bulk_.assign(cg.cell_count(), 0);
    for (int k = 0; k < cg.nk(); ++k)
        for (int j = 0; j < cg.nj(); ++j)
            for (int i = 0; i < cg.ni(); ++i)
                coarse_bulk_[cg.cell_index(i, j, k)] = cg.cell_volume(i, j, k);
    fine_bulk_ = fine_pore_ = 0;
    for (int k = 0; k < fg.nk(); ++k)
        for (int j = 0; j < fg.nj(); ++j)
            for (int i = 0; i < fg.ni(); ++i) {
                const size_t f = fg.cell_index(i, j, k);
                const long ca = selected[f], ce = every.empty() ? -1 : every[f];
                // A cell is skipped only when it counts neither in the selected sums nor in the
                // full content of a coarse cell.
                if (!r.fine_mask[f] && ce < 0) continue;
                const double v = fg.cell_volume(i, j, k), pf = pore_fraction(r, f);
                // A cell without porosity or weight holds no pore volume, yet its bulk volume
                // still counts.
                const double pore = std::isnan(pf) ? 0 : pf * v;
                if (ce >= 0) {
                    coarse_[size_t(ce)].all_bulk += v;
                    coarse_[size_t(ce)].all_pore += pore;
                }
                if (!r.fine_mask[f]) continue;
                // The fine totals are taken before the test for a coarse cell, so volume that fell
                // into none shows up as a loss in balance.
                fine_bulk_ += v;
                fine_pore_ += pore;
                if (ca < 0) continue;
                Sums& s = coarse_[size_t(ca)];
                s.bulk += v;
                // valued covers only cells with all their factors, unlike bulk. Two cells of
                // volume 100, one with porosity 0.2 and net-to-gross 0.5 and one without a value,
                // give bulk 200, valued 100, net 50 and pore 10.
                if (std::isnan(pf)) continue;
                s.valued += v;
                s.net += net_weight(r, f) * v;
                s.pore += pore;
            }
    return true;
}

double PoreVolumes::net_fraction(size_t c) const {
    // With no valued cell there is no net-to-gross to average, and 1 leaves the volume unreduced.
    return coarse_[c].valued > 0 ? coarse_[c].net / coarse_[c].valued : 1.0;
}

void PoreVolumes::apply(const UpscaleRequest& r, CoarseValues& out,
                        std::vector<unsigned char>& stays_active) const {
    const size_t n = coarse_.size();
    // The pore volume, when asked for, is the last output of the request; the index is used only
    // if pore_volume_name is set.
    const size_t pv_output = r.coarse_names.size() - 1;
    // Each cell's float pore volume is rounded against the running error of the ones before,
    // so that the written values add up to the fine pore volume to double precision.
    double exact = 0, written = 0;
    stays_active.assign(n, 0);
    for (size_t c = 0; c < n; ++c) {
        if (!r.coarse_mask[c]) continue;
        const Sums& s = coarse_[c];
        const double held = r.activity == UpscaleRequest::Activity::PoreVolume ? s.pore : s.bulk;
        const double whole =
            r.activity == UpscaleRequest::Activity::PoreVolume ? s.all_pore : s.all_bulk;
        // With a fraction of 0.5 and a whole of 200, the cell needs to hold 100. The factor just
        // below 1 keeps rounding in the sums from rejecting an exact match, and the test on bulk
        // keeps a fraction of 0 from activating a cell that received nothing.
        stays_active[c] = r.activity == UpscaleRequest::Activity::Keep ||
                          (s.bulk > 0 && held >= r.activity_fraction * whole * (1 - 1e-12));
        // Noted before the porosity is replaced below, because the pore volume step relies on
        // whether the upscaling itself gave a value.
        const bool valued = !std::isnan(out.values[c][0]);
        // Solves pore = porosity x net fraction x coarse bulk for the porosity. Pore 10, net
        // fraction 0.5 and coarse bulk 250 give 0.08, even if the fine cells filled only part of
        // that bulk.
        if (r.preserve_pore_volume && valued)
            out.values[c][0] =
                coarse_bulk_[c] > 0 ? s.pore / (net_fraction(c) * coarse_bulk_[c]) : kNaN;
        if (!r.pore_volume_name.empty()) {
            // A cell the rule makes inactive keeps its own value, out of the running total.
            if (!valued || !stays_active[c]) {
                out.values[c][pv_output] = valued ? double(float(s.pore)) : kNaN;
                continue;
            }
            exact += s.pore;
            // If the running sum is 105 and 100.01 has been written so far, this cell gets 4.99
            // instead of its own 5, which takes back the earlier error. The sum of written must
            // use the rounded float for this to work.
            const float v = float(exact - written);
            written += double(v);
            out.values[c][pv_output] = v;
        }
    }
}

Orvane::CellSample PoreVolumes::porosity_above_one(
    const UpscaleRequest& r, const CoarseValues& out,
    const std::vector<unsigned char>& stays_active) const {
    Orvane::CellSample cells;
    // A preserved pore volume can push porosity past 1 when the fine cells hold more than the
    // coarse cell's net volume. NaN fails the comparison and is not listed.
    for (size_t c = 0; c < coarse_.size(); ++c)
        if (r.coarse_mask[c] && stays_active[c] && out.values[c][0] > 1) cells.add(c);
    return cells;
}

std::string PoreVolumes::balance(const UpscaleRequest& r, const CoarseValues& out,
                                 const std::vector<unsigned char>& stays_active) const {
    const size_t pv_output = r.coarse_names.size() - 1;
    double bulk = 0, pore = 0, porv = 0;
    for (size_t c = 0; c < coarse_.size(); ++c) {
        // Coarse cells that become inactive are left out while the fine totals still contain their
        // cells, so the printed change includes what deactivation costs.
        if (!r.coarse_mask[c] || !stays_active[c]) continue;
        bulk += coarse_bulk_[c];
        const double phi = out.values[c][0];
        // What a simulator makes of the written porosity, with the volume-weighted coarse
        // net-to-gross.
        if (!std::isnan(phi)) pore += double(float(phi)) * net_fraction(c) * coarse_bulk_[c];
        // Adds the values as written, so this total shows the effect of float rounding as well.
        if (!r.pore_volume_name.empty() && !std::isnan(out.values[c][pv_output]))
            porv += out.values[c][pv_output];
    }
    std::string text = "pore volume of " + r.fine->name() + " " + number(fine_pore_) + ", of " +
                       r.coarse->name() + " " + number(pore) + " (" + change(fine_pore_, pore) +
                       ")";
    if (!r.pore_volume_name.empty())
        text += ", in " + r.pore_volume_name + " " + number(porv) + " (" +
                change(fine_pore_, porv) + ")";
    return text + "; bulk volume of " + r.fine->name() + " " + number(fine_bulk_) + ", of " +
           r.coarse->name() + " " + number(bulk) + " (" + change(fine_bulk_, bulk) + ")";
}

}  // namespace Durvex
