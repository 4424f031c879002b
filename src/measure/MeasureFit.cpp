#include "measure/MeasureFit.h"

#include "model/MathError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <boost/math/distributions/students_t.hpp>
#include <ceres/ceres.h>
#include <ceres/covariance.h>
#include <Eigen/Dense>
#include <glog/logging.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <array>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>

namespace cx {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The model computes in 32-bit floats, so its output moves in steps of about
// 6e-8 relative, and a result that passes through many rounded intermediate
// values (the daily energy balance) carries a few times that. A
// finite-difference step must move the parameter far above that resolution
// for the difference to measure the slope and not the rounding: the rounding
// error of a central difference falls as 1/h and its truncation error grows
// as h^2. Measured on the daily transpiration's slopes in the stomatal and
// boundary-layer conductances: a rounding error of about 4e-4 relative at
// h = 1e-4 and 4e-5 at h = 1e-3, a truncation error of 3e-5 at h = 1e-2 and
// so 3e-7 at h = 1e-3. A relative step of 1e-3 is the best of these.
constexpr double kRelativeStep = 1e-3;

// The value a parameter takes once stored in the model (a float of value /
// scale), in control units.
double Stored(const QString& name, double v)
{
    const TFitParameterInfo* info = FindFitParameter(name);
    const double scale = info ? info->scale : 1.0;
    return double(float(v / scale)) * scale;
}

// Points evaluated between two looks at the cancel request: small enough
// that even the slowest page (a daily energy balance per point) answers a
// Cancel within a fraction of a second, large enough that the look costs
// nothing.
constexpr std::size_t kPointsPerBlock = 64;

// The model at each of xs, with the parameters at values, in blocks with a
// look at the cancel request before each; false when cancelled. Throws what
// the model throws.
bool EvaluateInBlocks(const TFitRequest& req, const TFigureInputs& inputs, const std::vector<TPagePoint>& xs,
                      const std::vector<double>& values, const TFitCancelled* cancelled, std::vector<double>& out)
{
    out.clear();
    out.reserve(xs.size());
    for (std::size_t from = 0; from < xs.size(); from += kPointsPerBlock) {
        if (cancelled && *cancelled && (*cancelled)())
            return false;
        const std::vector<TPagePoint> block(xs.begin() + std::ptrdiff_t(from),
                                           xs.begin() + std::ptrdiff_t(std::min(xs.size(), from + kPointsPerBlock)));
        const std::vector<double> y = EvaluateWith(inputs, req.state, req.set, req.variable, block, req.parameters, values);
        out.insert(out.end(), y.begin(), y.end());
    }
    return true;
}

// The residuals at the parameter values Ceres asks for. Points that share
// an x and their conditions (a light step measured on several leaves) are
// computed once: each point's model value depends on them alone, so the
// values are exactly those of one evaluation per point.
struct TResiduals {
    const TFitRequest* request;
    TFigureInputs inputs;
    // The distinct points, and for each point the index of its own there.
    std::vector<TPagePoint> xs;
    std::vector<std::size_t> xIndex;
    std::vector<double> lower, upper;
    bool weighted = false;
    const TFitCancelled* cancelled = nullptr;
    // Set once a cancel request was seen: every evaluation fails from then.
    mutable bool stopped = false;

    bool operator()(double const* const* params, double* residuals) const
    {
        if (stopped)
            return false;
        const std::size_t p = lower.size();
        std::vector<double> v(p);
        for (std::size_t j = 0; j < p; ++j)
            // Central differences at a bound step outside it; the model is
            // asked only within the controls' ranges.
            v[j] = std::clamp(params[0][j], lower[j], upper[j]);
        std::vector<double> m;
        try {
            if (!EvaluateInBlocks(*request, inputs, xs, v, cancelled, m)) {
                stopped = true;
                return false;
            }
        } catch (const std::exception&) {
            return false;
        }
        for (std::size_t i = 0; i < xIndex.size(); ++i) {
            const TMeasuredPoint& pt = request->points[i];
            double r = pt.y - m[xIndex[i]];
            if (weighted)
                r /= *pt.sd;
            if (!std::isfinite(r))
                return false;
            residuals[i] = r;
        }
        return true;
    }
};

// What decides a point's model value: x, then each condition as whether
// it is given and its value, in an order that sorts by x first.
using TPointKey = std::array<double, 9>;
TPointKey KeyOf(const TMeasuredPoint& pt)
{
    const std::optional<double>* c[] = {&pt.at.ppf, &pt.at.temperature, &pt.at.co2, &pt.at.protein};
    TPointKey k{pt.x, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        if (*c[i]) {
            k[std::size_t(1 + 2 * i)] = 1;
            k[std::size_t(2 + 2 * i)] = **c[i];
        }
    return k;
}

// The distinct points (x and conditions) in increasing order of x, and each
// point's index among them.
void DistinctX(const std::vector<TMeasuredPoint>& points, std::vector<TPagePoint>& xs, std::vector<std::size_t>& index)
{
    std::vector<TPointKey> keys;
    for (const TMeasuredPoint& pt : points)
        keys.push_back(KeyOf(pt));
    std::vector<TPointKey> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    index.clear();
    std::vector<std::size_t> first(sorted.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::size_t k = std::size_t(std::lower_bound(sorted.begin(), sorted.end(), keys[i]) - sorted.begin());
        index.push_back(k);
        if (first[k] == points.size())
            first[k] = i;
    }
    std::vector<TMeasuredPoint> distinct;
    for (std::size_t k : first)
        distinct.push_back(points[k]);
    xs = MeasuredPagePoints(distinct);
}

class TProgressCallback : public ceres::IterationCallback {
public:
    explicit TProgressCallback(const TFitProgress& p)
        : m_progress(p)
    {
    }
    ceres::CallbackReturnType operator()(const ceres::IterationSummary& s) override
    {
        if (m_progress && !m_progress(s.iteration, s.cost)) {
            cancelled = true;
            return ceres::SOLVER_ABORT;
        }
        return ceres::SOLVER_CONTINUE;
    }
    bool cancelled = false;

private:
    const TFitProgress& m_progress;
};

QString Num(double v, int prec = 6)
{
    if (!std::isfinite(v))
        return QStringLiteral("-");
    return QString::number(v, 'g', prec);
}

QJsonValue JsonNum(double v)
{
    return std::isfinite(v) ? QJsonValue(v) : QJsonValue();
}

// Ceres also reports a solve it ends early (too many invalid steps) on
// standard error through its logging library; the fit says why in its own
// message, so only fatal errors are logged.
void QuietSolverLog()
{
    static const bool quiet = [] {
        FLAGS_minloglevel = google::GLOG_FATAL;
        return true;
    }();
    (void)quiet;
}

} // namespace

double FitStep(double v)
{
    return kRelativeStep * (v != 0 ? std::fabs(v) : 1.0);
}

TFigureInputs TFitRequest::Inputs() const
{
    TFigureInputs in;
    in.phys[0] = &phys[0];
    in.phys[1] = &phys[1];
    in.energy[0] = &energy[0];
    in.energy[1] = &energy[1];
    in.options = &options;
    return in;
}

TFitRequest MakeFitRequest(const TFigureInputs& inputs, const TPageState& state, int set, const QString& variable,
                           const std::vector<TMeasuredPoint>& points, const QStringList& parameters)
{
    TFitRequest r;
    for (int k = 0; k < 2; ++k) {
        if (inputs.phys[k])
            r.phys[k] = *inputs.phys[k];
        if (inputs.energy[k])
            r.energy[k] = *inputs.energy[k];
    }
    if (inputs.options)
        r.options = *inputs.options;
    r.state = state;
    r.set = set;
    r.variable = variable;
    r.points = points;
    r.parameters = parameters;
    for (const QString& name : parameters)
        r.initial.push_back(ParameterValue(inputs, set, name));
    return r;
}

TFitResult FitParameters(const TFitRequest& req, const TFitProgress& progress, const TFitCancelled& cancelled)
{
    TFitResult res;
    res.page = req.state.page;
    res.variable = req.variable;
    res.set = req.set;
    const TFigureInputs inputs = req.Inputs();
    const TMeasurePage page = MeasurablePage(inputs, req.state);
    auto fail = [&](const QString& m) {
        res.ok = false;
        res.message = m;
        return res;
    };
    if (!page.supported)
        return fail(page.why);
    const TMeasureVariable* var = page.Variable(req.variable);
    if (!var)
        return fail(QStringLiteral("This page has no variable \u201C%1\u201D.").arg(req.variable));
    res.variableCaption = var->caption;
    res.variableUnit = var->unit;
    res.xLegend = page.xLegend;
    res.xOptions = page.xOptions;
    if (req.set != 1 && req.set != 2)
        return fail(QStringLiteral("The set must be 1 or 2."));
    for (const QString& input : ConditionInputs(req.state)) {
        TFitCondition c;
        c.input = input;
        c.caption = ConditionCaption(input);
        c.unit = ConditionUnit(input);
        for (const TConditionColumn& cc : req.conditionColumns)
            if (cc.input == input)
                c.column = cc.column;
        c.value = SetConditionValue(inputs, req.state, req.set, input);
        for (const TMeasuredPoint& pt : req.points)
            c.ownValues = c.ownValues || ConditionOf(pt.at, input)->has_value();
        res.conditions << c;
    }
    for (const TMeasuredPoint& pt : req.points)
        for (const char* input : kConditionInputs)
            if (*ConditionOf(pt.at, QLatin1String(input)) && !ConditionInputs(req.state).contains(QLatin1String(input)))
                return fail(QStringLiteral("A point has its own %1, which this page in this state does not take "
                                           "(its inputs besides x: %2).")
                                .arg(ConditionCaption(QLatin1String(input)).toLower(),
                                     ConditionInputs(req.state).join(QStringLiteral(", "))));

    const int n = int(req.points.size());
    const int p = int(req.parameters.size());
    res.n = n;
    res.p = p;
    if (p == 0)
        return fail(QStringLiteral("Choose at least one parameter to fit."));
    const QList<TFitParameterInfo> offered = FittableParameters(inputs, req.state, req.set, req.variable);
    std::vector<double> lower, upper, start;
    for (int j = 0; j < p; ++j) {
        const QString& name = req.parameters[j];
        auto it = std::find_if(offered.begin(), offered.end(), [&](const TFitParameterInfo& i) { return i.name == name; });
        if (it == offered.end()) {
            QStringList names;
            for (const TFitParameterInfo& i : offered)
                names << i.name;
            return fail(QStringLiteral("\u201C%1\u201D cannot be fitted to %2 on this page; the parameters are: %3.")
                            .arg(name, var->caption.toLower(), names.join(QStringLiteral(", "))));
        }
        if (req.parameters.indexOf(name) != j)
            return fail(QStringLiteral("\u201C%1\u201D is named twice.").arg(name));
        TFitParameterResult pr;
        pr.name = it->name;
        pr.caption = it->caption;
        pr.unit = it->unit;
        pr.lowerBound = it->lower;
        pr.upperBound = it->upper;
        double v = std::size_t(j) < req.initial.size() ? req.initial[std::size_t(j)] : kNaN;
        if (!std::isfinite(v))
            v = ParameterValue(inputs, req.set, name);
        if (!std::isfinite(v))
            v = (it->lower + it->upper) / 2;
        pr.initial = v;
        res.parameters << pr;
        lower.push_back(it->lower);
        upper.push_back(it->upper);
        start.push_back(std::clamp(v, it->lower, it->upper));
    }
    if (n <= p)
        return fail(QStringLiteral("Fitting %1 parameter%2 needs at least %3 points (one more than the parameters, "
                                   "to estimate their errors); there %4 %5.")
                        .arg(p)
                        .arg(p == 1 ? QString() : QStringLiteral("s"))
                        .arg(p + 1)
                        .arg(n == 1 ? QStringLiteral("is") : QStringLiteral("are"))
                        .arg(n));
    bool anySd = false;
    for (const TMeasuredPoint& pt : req.points) {
        if (!std::isfinite(pt.x) || !std::isfinite(pt.y))
            return fail(QStringLiteral("A point is not a finite number."));
        if (pt.sd) {
            anySd = true;
            if (!(*pt.sd > 0) || !std::isfinite(*pt.sd))
                return fail(QStringLiteral("A standard deviation is not above 0."));
        }
    }
    res.weighted = AllPointsWeighted(req.points);
    if (anySd && !res.weighted)
        return fail(QStringLiteral("Some points have a standard deviation and some do not: give one for every point "
                                   "or for none."));

    for (const TMeasuredPoint& pt : req.points) {
        res.x.push_back(pt.x);
        res.y.push_back(pt.y);
    }
    std::vector<TPagePoint> xs;
    std::vector<std::size_t> xIndex;
    DistinctX(req.points, xs, xIndex);
    const TFitCancelled* poll = cancelled ? &cancelled : nullptr;
    auto cancelledFit = [&] {
        res.cancelled = true;
        return fail(QStringLiteral("The fit was cancelled; nothing was changed."));
    };
    // The model at every point with the parameters at values; false when
    // cancelled.
    auto modelAt = [&](const std::vector<double>& values, std::vector<double>& y) {
        std::vector<double> distinct;
        if (!EvaluateInBlocks(req, inputs, xs, values, poll, distinct))
            return false;
        y.clear();
        for (std::size_t i : xIndex)
            y.push_back(distinct[i]);
        return true;
    };
    try {
        std::vector<double> init, y;
        for (const TFitParameterResult& pr : res.parameters)
            init.push_back(pr.initial);
        if (!modelAt(init, y))
            return cancelledFit();
        res.initialStats = ComputeStats(req.points, y);
    } catch (const std::exception& e) {
        return fail(QStringLiteral("The model cannot be computed at the starting values: %1").arg(QString::fromUtf8(e.what())));
    }

    // One parameter block holding all p parameters.
    std::vector<double> theta = start;
    auto* functor = new TResiduals{&req, inputs, xs, xIndex, lower, upper, res.weighted, poll};
    ceres::NumericDiffOptions nd;
    nd.relative_step_size = kRelativeStep;
    auto* cost = new ceres::DynamicNumericDiffCostFunction<TResiduals, ceres::CENTRAL>(functor, ceres::TAKE_OWNERSHIP, nd);
    cost->AddParameterBlock(p);
    cost->SetNumResiduals(n);
    ceres::Problem problem;
    problem.AddResidualBlock(cost, nullptr, theta.data());
    for (int j = 0; j < p; ++j) {
        problem.SetParameterLowerBound(theta.data(), j, lower[std::size_t(j)]);
        problem.SetParameterUpperBound(theta.data(), j, upper[std::size_t(j)]);
    }

    ceres::Solver::Options opt;
    opt.minimizer_type = ceres::TRUST_REGION;
    opt.trust_region_strategy_type = ceres::LEVENBERG_MARQUARDT;
    opt.linear_solver_type = ceres::DENSE_QR;
    opt.num_threads = 1;
    opt.max_num_iterations = 200;
    // The model's float resolution sets what can be resolved; these stop
    // well below the accuracy asked of the estimates (1e-4 relative).
    opt.function_tolerance = 1e-12;
    opt.gradient_tolerance = 1e-14;
    opt.parameter_tolerance = 1e-10;
    opt.logging_type = ceres::SILENT;
    opt.minimizer_progress_to_stdout = false;
    TProgressCallback callback(progress);
    opt.callbacks.push_back(&callback);
    opt.update_state_every_iteration = false;
    // The solver's default first radius (1e4) lets the first step throw a
    // bounded parameter onto its bound, where the projected steps can leave
    // it in a poorer minimum (the curvature of the light response going to
    // 0 on noisy data); a first radius of 100 keeps the early steps in reach.
    opt.initial_trust_region_radius = 100;

    ceres::Solver::Summary summary;
    QuietSolverLog();
    ceres::Solve(opt, &problem, &summary);
    res.iterations = summary.num_successful_steps + summary.num_unsuccessful_steps;
    if (callback.cancelled || functor->stopped)
        return cancelledFit();
    if (summary.termination_type == ceres::FAILURE || !summary.IsSolutionUsable())
        return fail(QStringLiteral("The fit failed: %1").arg(QString::fromStdString(summary.message)));
    res.converged = summary.termination_type == ceres::CONVERGENCE;

    // The estimates as the model will store them; every figure below is
    // computed at exactly those values.
    std::vector<double> est(static_cast<std::size_t>(p), 0.0);
    for (int j = 0; j < p; ++j)
        est[std::size_t(j)] = std::clamp(Stored(req.parameters[j], theta[std::size_t(j)]), lower[std::size_t(j)],
                                         upper[std::size_t(j)]);
    try {
        if (!modelAt(est, res.fitted))
            return cancelledFit();
    } catch (const std::exception& e) {
        return fail(QStringLiteral("The model cannot be computed at the estimates: %1").arg(QString::fromUtf8(e.what())));
    }
    for (int i = 0; i < n; ++i)
        res.residuals.push_back(res.y[std::size_t(i)] - res.fitted[std::size_t(i)]);
    res.stats = ComputeStats(req.points, res.fitted);
    res.rss = res.stats.rss;
    res.weightedRss = res.weighted ? res.stats.weightedRss : res.stats.rss;
    res.rmse = res.stats.rmse;
    res.r2 = res.weighted ? res.stats.weightedR2 : res.stats.r2;
    res.dof = n - p;
    res.aic = res.weightedRss > 0 ? double(n) * std::log(res.weightedRss / double(n)) + 2.0 * double(p + 1)
                                  : -std::numeric_limits<double>::infinity();
    boost::math::students_t dist(double(res.dof));
    res.t = boost::math::quantile(dist, 0.975);

    for (int j = 0; j < p; ++j) {
        TFitParameterResult& pr = res.parameters[j];
        pr.estimate = est[std::size_t(j)];
        const double tol = 1e-6 * (pr.upperBound - pr.lowerBound);
        pr.atBound = pr.estimate <= pr.lowerBound + tol || pr.estimate >= pr.upperBound - tol;
        pr.se = pr.ciLow = pr.ciHigh = kNaN;
    }

    // Covariance of the estimates at the solution the solver found.
    ceres::Covariance::Options co;
    co.algorithm_type = ceres::DENSE_SVD;
    co.num_threads = 1;
    co.min_reciprocal_condition_number = 1e-12;
    co.null_space_rank = 0;
    ceres::Covariance covariance(co);
    std::vector<std::pair<const double*, const double*>> blocks{{theta.data(), theta.data()}};
    std::vector<double> cov(std::size_t(p * p), kNaN);
    bool covOk = false;
    // The Jacobian's conditioning first: a rank-deficient one (parameters
    // whose effects these points cannot tell apart) gets a message of its
    // own instead of the covariance's failure.
    {
        ceres::CRSMatrix jac;
        double c = 0;
        if (problem.Evaluate(ceres::Problem::EvaluateOptions(), &c, nullptr, nullptr, &jac)) {
            Eigen::MatrixXd J = Eigen::MatrixXd::Zero(jac.num_rows, jac.num_cols);
            for (int row = 0; row < jac.num_rows; ++row)
                for (int k = jac.rows[std::size_t(row)]; k < jac.rows[std::size_t(row) + 1]; ++k)
                    J(row, jac.cols[std::size_t(k)]) = jac.values[std::size_t(k)];
            // Each column scaled to unit length, so that the condition
            // number does not depend on the parameters' units.
            for (int j = 0; j < J.cols(); ++j)
                if (J.col(j).norm() > 0)
                    J.col(j) /= J.col(j).norm();
            const Eigen::VectorXd sv = Eigen::JacobiSVD<Eigen::MatrixXd>(J).singularValues();
            const double rc = sv.size() && sv(0) > 0 ? sv(sv.size() - 1) / sv(0) : 0.0;
            if (rc * rc > co.min_reciprocal_condition_number) {
                try {
                    covOk = covariance.Compute(blocks, &problem)
                            && covariance.GetCovarianceBlock(theta.data(), theta.data(), cov.data());
                } catch (const std::exception&) {
                    covOk = false;
                }
            }
        }
    }
    // The covariance asks the model at the solution again, as Cancel may
    // have interrupted.
    if (functor->stopped)
        return cancelledFit();
    QStringList notes;
    if (covOk) {
        const double s2 = res.weightedRss / double(res.dof);
        for (int j = 0; j < p; ++j) {
            TFitParameterResult& pr = res.parameters[j];
            const double var = cov[std::size_t(j * p + j)] * s2;
            pr.se = var >= 0 ? std::sqrt(var) : kNaN;
            pr.ciLow = pr.estimate - res.t * pr.se;
            pr.ciHigh = pr.estimate + res.t * pr.se;
        }
        res.correlation.assign(std::size_t(p), std::vector<double>(std::size_t(p), kNaN));
        for (int a = 0; a < p; ++a)
            for (int b = 0; b < p; ++b) {
                const double d = std::sqrt(cov[std::size_t(a * p + a)] * cov[std::size_t(b * p + b)]);
                res.correlation[std::size_t(a)][std::size_t(b)] = d > 0 ? cov[std::size_t(a * p + b)] / d : kNaN;
            }
    } else {
        res.seNote = QStringLiteral("The standard errors cannot be computed: these points do not tell the "
                                    "parameters' effects apart (fit fewer parameters, or add points where they differ).");
        notes << res.seNote;
    }
    QStringList atBound;
    for (const TFitParameterResult& pr : res.parameters)
        if (pr.atBound)
            atBound << pr.name;
    if (!atBound.isEmpty())
        notes << QStringLiteral("At a bound of its range: %1.").arg(atBound.join(QStringLiteral(", ")));
    if (!res.converged)
        notes << QStringLiteral("The fit did not converge: %1").arg(QString::fromStdString(summary.message));
    res.ok = true;
    res.message = notes.isEmpty() ? QStringLiteral("Converged after %1 iterations.").arg(res.iterations)
                                  : notes.join(QLatin1Char(' '));
    return res;
}

// Iterations of a typical fit, for the estimate: the teaching examples and
// measured light responses converge in 5 to 15, and the solver's steps
// that are tried and refused cost evaluations too; fits of 10,000 canopy
// points took as long as 20 iterations of 2p + 2 evaluations each.
constexpr int kTypicalIterations = 20;

double EstimateFitSeconds(const TFigureInputs& inputs, const TPageState& state, int set, const QString& variable,
                          const std::vector<TMeasuredPoint>& points, int parameters)
{
    std::vector<TPagePoint> xs;
    std::vector<std::size_t> index;
    DistinctX(points, xs, index);
    if (xs.empty() || parameters < 1)
        return 0;
    // Up to 16 x values spread over the range, timed together until the
    // clock has measured at least 20 ms (or 50 rounds).
    const std::size_t k = std::min<std::size_t>(16, xs.size());
    std::vector<TPagePoint> sample;
    for (std::size_t i = 0; i < k; ++i)
        sample.push_back(xs[k > 1 ? i * (xs.size() - 1) / (k - 1) : 0]);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    double elapsed = 0;
    int rounds = 0;
    try {
        do {
            EvaluateWith(inputs, state, set, variable, sample, {}, {});
            ++rounds;
            elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        } while (elapsed < 0.02 && rounds < 50);
    } catch (const std::exception&) {
        return 0;
    }
    const double perPoint = elapsed / (double(rounds) * double(k));
    const double p = parameters;
    // Each iteration: the Jacobian by central differences (2p) and the
    // residuals at the step tried (2); then the starting and final values
    // and the Jacobian twice more for the standard errors.
    const double evaluations = (2 * p + 2) * kTypicalIterations + 2 * (2 * p + 1) + 2;
    return perPoint * double(xs.size()) * evaluations;
}

QString DurationText(double seconds)
{
    if (!(seconds >= 1))
        return QStringLiteral("under a second");
    if (seconds < 20)
        return QStringLiteral("about %1 s").arg(std::lround(seconds));
    if (seconds < 90)
        return QStringLiteral("about %1 s").arg(5 * std::lround(seconds / 5));
    const double minutes = seconds / 60;
    if (minutes < 90)
        return QStringLiteral("about %1 minutes").arg(std::lround(minutes));
    const double hours = minutes / 60;
    return hours < 1.95 ? QStringLiteral("about 1.5 hours")
                        : QStringLiteral("about %1 hours").arg(std::lround(hours));
}

namespace {

template <typename Model>
bool Apply(const TFitResult& r, Model& m)
{
    if (!r.ok || r.parameters.isEmpty())
        return false;
    Model copy = m;
    for (const TFitParameterResult& p : r.parameters)
        if (!SetParameter(copy, p.name, p.estimate))
            return false;
    m = copy;
    return true;
}

} // namespace

bool ApplyEstimates(const TFitResult& result, TPcDay& day)
{
    return Apply(result, day);
}

bool ApplyEstimates(const TFitResult& result, TCX_Energy& energy)
{
    return Apply(result, energy);
}

std::vector<TFitResult> FitEach(const std::vector<TFitRequest>& requests, int threads)
{
    std::vector<TFitResult> results(requests.size());
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers =
        std::min<std::size_t>(requests.size(), threads > 0 ? std::size_t(threads) : std::size_t(hw));
    // Each fit runs on one thread from its own copies of the model objects:
    // no fit reads what another writes, so which thread takes which request
    // does not change a bit of the results.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t k; (k = next.fetch_add(1)) < requests.size();) {
            try {
                results[k] = FitParameters(requests[k]);
            } catch (const std::exception& e) {
                results[k].ok = false;
                results[k].message = QString::fromStdString(e.what());
            }
        }
    };
    std::vector<std::thread> pool;
    for (std::size_t i = 1; i < workers; ++i)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    return results;
}

namespace {

// The parameters of the first group fitted, naming the columns of the table.
QList<TFitParameterResult> GroupParameters(const std::vector<TGroupFit>& fits)
{
    for (const TGroupFit& g : fits)
        if (!g.result.parameters.isEmpty())
            return g.result.parameters;
    return {};
}

QString CsvCell(const QString& s)
{
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')))
        return s;
    QString q = s;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// A figure of a group's row: empty (not "-") where the group was not fitted.
QString Cell(const TGroupFit& g, double v, int prec = 6)
{
    return g.result.ok ? Num(v, prec) : QString();
}

} // namespace

QString GroupFitsCsv(const std::vector<TGroupFit>& fits)
{
    const QList<TFitParameterResult> params = GroupParameters(fits);
    QStringList head{QStringLiteral("group"), QStringLiteral("n"), QStringLiteral("excluded")};
    for (const TFitParameterResult& p : params)
        head << p.name << p.name + QStringLiteral("_se") << p.name + QStringLiteral("_ci_low")
             << p.name + QStringLiteral("_ci_high");
    head << QStringLiteral("rss") << QStringLiteral("rmse") << QStringLiteral("r2") << QStringLiteral("aic")
         << QStringLiteral("converged") << QStringLiteral("reason");
    QString t = head.join(QLatin1Char(',')) + QLatin1Char('\n');
    for (const TGroupFit& g : fits) {
        const TFitResult& r = g.result;
        QStringList row{CsvCell(g.group), QString::number(r.n), QString::number(g.excluded)};
        for (qsizetype j = 0; j < params.size(); ++j) {
            const bool has = r.ok && j < r.parameters.size();
            const TFitParameterResult p = has ? r.parameters[j] : TFitParameterResult{};
            row << (has ? Num(p.estimate, 9) : QString()) << (has ? Num(p.se, 6) : QString())
                << (has ? Num(p.ciLow, 9) : QString()) << (has ? Num(p.ciHigh, 9) : QString());
        }
        row << Cell(g, r.rss, 9) << Cell(g, r.rmse, 9) << Cell(g, r.r2, 9) << Cell(g, r.aic, 9)
            << (r.ok && r.converged ? QStringLiteral("yes") : QStringLiteral("no"))
            << CsvCell(r.ok ? (r.converged ? QString() : r.message) : r.message);
        t += row.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return t;
}

QString GroupFitsText(const std::vector<TGroupFit>& fits)
{
    const QList<TFitParameterResult> params = GroupParameters(fits);
    QString t;
    for (const TGroupFit& g : fits) {
        for (const TFitCondition& c : g.result.conditions)
            t += QStringLiteral("%1: %2\n").arg(c.caption, c.Text());
        if (!g.result.conditions.isEmpty()) {
            t += QLatin1Char('\n');
            break;
        }
    }
    t += QStringLiteral("%1 %2 %3").arg(QStringLiteral("Group"), -14).arg(QStringLiteral("n"), 5).arg(QStringLiteral("excl"), 5);
    for (const TFitParameterResult& p : params)
        t += QStringLiteral(" %1 %2 %3").arg(p.name, 12).arg(QStringLiteral("SE"), 10).arg(QStringLiteral("95% interval"), -25);
    t += QStringLiteral(" %1 %2 %3 %4 %5\n")
             .arg(QStringLiteral("RSS"), 11)
             .arg(QStringLiteral("RMSE"), 10)
             .arg(QStringLiteral("R\u00b2"), 8)
             .arg(QStringLiteral("AIC"), 9)
             .arg(QStringLiteral("Converged"));
    for (const TGroupFit& g : fits) {
        const TFitResult& r = g.result;
        t += QStringLiteral("%1 %2 %3").arg(g.group, -14).arg(r.n, 5).arg(g.excluded, 5);
        if (!r.ok) {
            t += QStringLiteral("  not fitted: %1\n").arg(r.message);
            continue;
        }
        for (qsizetype j = 0; j < params.size() && j < r.parameters.size(); ++j) {
            const TFitParameterResult& p = r.parameters[j];
            t += QStringLiteral(" %1 %2 %3")
                     .arg(Num(p.estimate), 12)
                     .arg(Num(p.se, 4), 10)
                     .arg(QStringLiteral("%1 .. %2").arg(Num(p.ciLow), Num(p.ciHigh)), -25);
        }
        t += QStringLiteral(" %1 %2 %3 %4 %5\n")
                 .arg(Num(r.rss), 11)
                 .arg(Num(r.rmse), 10)
                 .arg(Num(r.r2, 4), 8)
                 .arg(Num(r.aic), 9)
                 .arg(r.converged ? QStringLiteral("yes") : QStringLiteral("no: ") + r.message);
    }
    return t;
}

QByteArray GroupFitsJson(const std::vector<TGroupFit>& fits)
{
    QJsonArray rows;
    for (const TGroupFit& g : fits) {
        const TFitResult& r = g.result;
        QJsonObject o;
        o[QStringLiteral("group")] = g.group;
        o[QStringLiteral("n")] = r.n;
        o[QStringLiteral("excluded")] = g.excluded;
        o[QStringLiteral("fitted")] = r.ok;
        o[QStringLiteral("converged")] = r.ok && r.converged;
        if (!r.ok) {
            o[QStringLiteral("reason")] = r.message;
            rows.append(o);
            continue;
        }
        QJsonArray ps;
        for (const TFitParameterResult& p : r.parameters)
            ps.append(QJsonObject{{QStringLiteral("name"), p.name},
                                  {QStringLiteral("estimate"), JsonNum(p.estimate)},
                                  {QStringLiteral("se"), JsonNum(p.se)},
                                  {QStringLiteral("ci95"), QJsonArray{JsonNum(p.ciLow), JsonNum(p.ciHigh)}},
                                  {QStringLiteral("atBound"), p.atBound}});
        o[QStringLiteral("parameters")] = ps;
        o[QStringLiteral("rss")] = JsonNum(r.rss);
        o[QStringLiteral("rmse")] = JsonNum(r.rmse);
        o[QStringLiteral("r2")] = JsonNum(r.r2);
        o[QStringLiteral("aic")] = JsonNum(r.aic);
        if (!r.converged)
            o[QStringLiteral("reason")] = r.message;
        rows.append(o);
    }
    // The inputs are the same for every group: said once.
    QJsonArray conds;
    for (const TGroupFit& g : fits) {
        for (const TFitCondition& c : g.result.conditions)
            conds.append(QJsonObject{{QStringLiteral("input"), c.input}, {QStringLiteral("used"), c.Text()}});
        if (!conds.isEmpty())
            break;
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("conditions"), conds}, {QStringLiteral("groups"), rows}})
        .toJson(QJsonDocument::Indented);
}

QString TFitCondition::Text() const
{
    if (!column.isEmpty())
        return QStringLiteral("from column %1").arg(column);
    if (ownValues)
        return QStringLiteral("each point's own");
    return QStringLiteral("%1%2 (the set's)").arg(Num(value), unit.isEmpty() ? QString() : QStringLiteral(" ") + unit);
}

QString FitReportText(const TFitResult& r)
{
    QString t;
    t += QStringLiteral("Fit of %1 (%2), set %3, page %4 (%5)\n")
             .arg(r.variableCaption.isEmpty() ? r.variable : r.variableCaption, r.variableUnit)
             .arg(r.set)
             .arg(r.page, r.xOptions);
    if (!r.ok) {
        t += r.message + QLatin1Char('\n');
        return t;
    }
    t += QStringLiteral("x: %1\n").arg(r.xLegend);
    for (const TFitCondition& c : r.conditions)
        t += QStringLiteral("%1: %2\n").arg(c.caption, c.Text());
    t += QStringLiteral("Points: %1, parameters: %2, degrees of freedom: %3, %4\n")
             .arg(r.n)
             .arg(r.p)
             .arg(r.dof)
             .arg(r.weighted ? QStringLiteral("weighted by 1/SD\u00b2") : QStringLiteral("unweighted"));
    t += QStringLiteral("Converged: %1 (%2 iterations)\n").arg(r.converged ? QStringLiteral("yes") : QStringLiteral("no")).arg(r.iterations);
    t += QStringLiteral("\n%1 %2 %3 %4 %5\n")
             .arg(QStringLiteral("Parameter"), -14)
             .arg(QStringLiteral("Initial"), 12)
             .arg(QStringLiteral("Estimate"), 12)
             .arg(QStringLiteral("SE"), 12)
             .arg(QStringLiteral("95% interval (t = %1)").arg(r.t, 0, 'f', 3));
    for (const TFitParameterResult& p : r.parameters) {
        t += QStringLiteral("%1 %2 %3 %4 %5 .. %6%7%8\n")
                 .arg(p.name, -14)
                 .arg(Num(p.initial), 12)
                 .arg(Num(p.estimate), 12)
                 .arg(Num(p.se, 4), 12)
                 .arg(Num(p.ciLow), 12)
                 .arg(Num(p.ciHigh), -12)
                 .arg(p.unit.isEmpty() ? QString() : QStringLiteral(" ") + p.unit)
                 .arg(p.atBound ? QStringLiteral("  at bound [%1, %2]").arg(Num(p.lowerBound), Num(p.upperBound)) : QString());
    }
    if (!r.correlation.empty()) {
        t += QStringLiteral("\nCorrelation of the estimates\n%1").arg(QString(), -14);
        for (const TFitParameterResult& p : r.parameters)
            t += QStringLiteral(" %1").arg(p.name, 12);
        t += QLatin1Char('\n');
        for (int a = 0; a < r.p; ++a) {
            t += QStringLiteral("%1").arg(r.parameters[a].name, -14);
            for (int b = 0; b < r.p; ++b)
                t += QStringLiteral(" %1").arg(r.correlation[std::size_t(a)][std::size_t(b)], 12, 'f', 4);
            t += QLatin1Char('\n');
        }
    }
    t += QStringLiteral("\nRSS %1, RMSE %2, R\u00b2 %3, AIC %4\n").arg(Num(r.rss), Num(r.rmse), Num(r.stats.r2), Num(r.aic));
    if (r.weighted)
        t += QStringLiteral("Weighted RSS %1, weighted R\u00b2 %2\n").arg(Num(r.weightedRss), Num(r.stats.weightedR2));
    t += QStringLiteral("Mean bias (model - measured) %1; at the initial values RSS %2, R\u00b2 %3\n")
             .arg(Num(r.stats.bias), Num(r.initialStats.rss), Num(r.initialStats.r2));
    t += QStringLiteral("\n%1 %2 %3 %4\n").arg(QStringLiteral("x"), 12).arg(QStringLiteral("y"), 12).arg(QStringLiteral("fitted"), 12).arg(QStringLiteral("residual"), 12);
    for (std::size_t i = 0; i < r.x.size(); ++i)
        t += QStringLiteral("%1 %2 %3 %4\n").arg(Num(r.x[i]), 12).arg(Num(r.y[i]), 12).arg(Num(r.fitted[i]), 12).arg(Num(r.residuals[i]), 12);
    t += QLatin1Char('\n') + r.message + QLatin1Char('\n');
    return t;
}

QByteArray FitReportJson(const TFitResult& r)
{
    QJsonObject o;
    o[QStringLiteral("ok")] = r.ok;
    o[QStringLiteral("converged")] = r.converged;
    o[QStringLiteral("cancelled")] = r.cancelled;
    o[QStringLiteral("message")] = r.message;
    o[QStringLiteral("page")] = r.page;
    o[QStringLiteral("options")] = r.xOptions;
    o[QStringLiteral("variable")] = r.variable;
    o[QStringLiteral("unit")] = r.variableUnit;
    o[QStringLiteral("set")] = r.set;
    o[QStringLiteral("n")] = r.n;
    o[QStringLiteral("p")] = r.p;
    o[QStringLiteral("dof")] = r.dof;
    o[QStringLiteral("weighted")] = r.weighted;
    o[QStringLiteral("iterations")] = r.iterations;
    o[QStringLiteral("rss")] = JsonNum(r.rss);
    o[QStringLiteral("weightedRss")] = JsonNum(r.weightedRss);
    o[QStringLiteral("rmse")] = JsonNum(r.rmse);
    o[QStringLiteral("r2")] = JsonNum(r.r2);
    o[QStringLiteral("bias")] = JsonNum(r.stats.bias);
    o[QStringLiteral("aic")] = JsonNum(r.aic);
    o[QStringLiteral("t")] = JsonNum(r.t);
    QJsonArray ps;
    for (const TFitParameterResult& p : r.parameters) {
        QJsonObject j;
        j[QStringLiteral("name")] = p.name;
        j[QStringLiteral("unit")] = p.unit;
        j[QStringLiteral("initial")] = JsonNum(p.initial);
        j[QStringLiteral("estimate")] = JsonNum(p.estimate);
        j[QStringLiteral("se")] = JsonNum(p.se);
        j[QStringLiteral("ci95")] = QJsonArray{JsonNum(p.ciLow), JsonNum(p.ciHigh)};
        j[QStringLiteral("bounds")] = QJsonArray{p.lowerBound, p.upperBound};
        j[QStringLiteral("atBound")] = p.atBound;
        ps.append(j);
    }
    o[QStringLiteral("parameters")] = ps;
    QJsonArray conds;
    for (const TFitCondition& c : r.conditions) {
        QJsonObject j;
        j[QStringLiteral("input")] = c.input;
        j[QStringLiteral("unit")] = c.unit;
        if (c.column.isEmpty())
            j[QStringLiteral("value")] = JsonNum(c.value);
        else
            j[QStringLiteral("column")] = c.column;
        j[QStringLiteral("used")] = c.Text();
        conds.append(j);
    }
    o[QStringLiteral("conditions")] = conds;
    QJsonArray corr;
    for (const auto& row : r.correlation) {
        QJsonArray a;
        for (double c : row)
            a.append(JsonNum(c));
        corr.append(a);
    }
    o[QStringLiteral("correlation")] = corr;
    QJsonArray pts;
    for (std::size_t i = 0; i < r.x.size(); ++i)
        pts.append(QJsonObject{{QStringLiteral("x"), r.x[i]},
                               {QStringLiteral("y"), r.y[i]},
                               {QStringLiteral("fitted"), JsonNum(i < r.fitted.size() ? r.fitted[i] : kNaN)},
                               {QStringLiteral("residual"), JsonNum(i < r.residuals.size() ? r.residuals[i] : kNaN)}});
    o[QStringLiteral("points")] = pts;
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

} // namespace cx
