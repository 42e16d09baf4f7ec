// One scoring of a made-up flight, for bench/score_bench.sh: the shape and the
// number of fixes in, one line out: the time ScoreFlight took, the process's
// peak memory, the score and whether it is the best route or a bound.
//   score_once SHAPE FIXES [xcontest|ffvl [time-limit-ms]]
// Shapes: triangle (an FAI triangle with thermals), out-and-return, straight,
// thermalling (a random walk of climbs and glides). One fix a second at
// 10 m/s, as a logger records them; the same fixes every run.
#include <sys/resource.h>

#include <GeographicLib/Geodesic.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "score/Score.h"

using namespace ventrix::score;

namespace {

constexpr double kStepMeters = 10;
constexpr double kThermalRadius = 80;
constexpr int kFixesPerTurn = 25;

Fix toward(const Fix& from, double azimuth, double meters) {
    Fix to;
    GeographicLib::Geodesic::WGS84().Direct(from.latitude, from.longitude, azimuth, meters,
                                            to.latitude, to.longitude);
    return to;
}

class Pilot {
  public:
    Pilot(int fixes, double latitude, double longitude) : fixes_(fixes) {
        track_.push_back({latitude, longitude, 0});
    }

    bool Done() const { return static_cast<int>(track_.size()) >= fixes_; }
    const Fix& Here() const { return track_.back(); }
    std::vector<Fix> Track() const { return track_; }

    // Glides toward a point, with a thermal now and then and a few metres of
    // noise on every fix.
    void GlideTo(const Fix& target, double thermalChance) {
        while (!Done()) {
            double meters = 0, azimuth = 0, arriving = 0;
            geodesic().Inverse(Here().latitude, Here().longitude, target.latitude, target.longitude,
                               meters, azimuth, arriving);
            if (meters < kStepMeters) {
                return;
            }
            if (std::bernoulli_distribution(thermalChance)(random_)) {
                Circle(kFixesPerTurn * std::uniform_int_distribution<int>(1, 8)(random_));
            }
            step(azimuth + noise(3));
        }
    }

    void Circle(int fixes) {
        const Fix centre = toward(Here(), 90, kThermalRadius);
        for (int k = 0; k < fixes && !Done(); ++k) {
            const double angle = 270 + 360.0 * k / kFixesPerTurn;
            push(toward(centre, angle + noise(2), kThermalRadius));
        }
    }

    void Wander(double glideShare) {
        double heading = 0;
        while (!Done()) {
            if (std::bernoulli_distribution(1 - glideShare)(random_)) {
                Circle(kFixesPerTurn * 4);
            }
            heading += noise(40);
            for (int k = 0; k < 200 && !Done(); ++k) {
                step(heading + noise(3));
            }
        }
    }

  private:
    static const GeographicLib::Geodesic& geodesic() { return GeographicLib::Geodesic::WGS84(); }

    double noise(double degrees) {
        return std::uniform_real_distribution<double>(-degrees, degrees)(random_);
    }

    void step(double azimuth) { push(toward(Here(), azimuth, kStepMeters)); }

    void push(Fix fix) {
        fix.timeUtc = static_cast<std::int64_t>(track_.size());
        track_.push_back(fix);
    }

    int fixes_;
    std::vector<Fix> track_;
    std::mt19937 random_{1234};
};

// Courses sized so that the flight takes about the fixes asked for.
std::vector<Fix> makeFlight(const std::string& shape, int fixes) {
    Pilot pilot(fixes, 46.5, 8.0);
    const Fix start = pilot.Here();
    const double reach = fixes * kStepMeters;
    if (shape == "triangle") {
        const double side = reach * 0.5 / 3;
        const Fix second = toward(start, 20, side);
        const Fix third = toward(start, 80, side);
        while (!pilot.Done()) {
            pilot.GlideTo(second, 0.004);
            pilot.GlideTo(third, 0.004);
            pilot.GlideTo(start, 0.004);
        }
    } else if (shape == "out-and-return") {
        const Fix turn = toward(start, 300, reach * 0.5 / 2);
        while (!pilot.Done()) {
            pilot.GlideTo(turn, 0.004);
            pilot.GlideTo(start, 0.004);
        }
    } else if (shape == "straight") {
        pilot.GlideTo(toward(start, 45, reach * 2), 0);
    } else if (shape == "thermalling") {
        pilot.Wander(0.5);
    } else {
        std::fprintf(stderr, "score_once: no shape %s\n", shape.c_str());
        std::exit(2);
    }
    return pilot.Track();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: score_once SHAPE FIXES [xcontest|ffvl [time-limit-ms]]\n");
        return 2;
    }
    const std::vector<Fix> flight = makeFlight(argv[1], std::atoi(argv[2]));
    const std::optional<Rules> rules = ParseRules(argc > 3 ? argv[3] : "xcontest");
    if (!rules) {
        std::fprintf(stderr, "score_once: no rules %s\n", argv[3]);
        return 2;
    }
    Limits limits;
    if (argc > 4) {
        limits.time = std::chrono::milliseconds(std::atoi(argv[4]));
    }
    const auto began = std::chrono::steady_clock::now();
    const Score score = ScoreFlight(flight, *rules, limits);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - began;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.1f ms %.1f MB %s %.2f km %.2f points %s (bound %.2f)\n", took.count(),
                static_cast<double>(usage.ru_maxrss) / 1024,
                std::string(KindName(*rules, score.kind)).c_str(), score.distanceKm, score.points,
                score.optimal ? "optimal" : "stopped", score.upperBound);
    return 0;
}
