#include "TrackMaker.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>
#include <cmath>

namespace ventrix::score::test {
namespace {

const GeographicLib::Geodesic& wgs84() { return GeographicLib::Geodesic::WGS84(); }

double uniform(std::mt19937& random, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
}

// Somewhere away from the poles, the antimeridian now and then.
Fix randomOrigin(std::mt19937& random) {
    const double longitude =
        std::bernoulli_distribution(0.2)(random) ? 179.95 : uniform(random, -179.0, 179.0);
    return At(uniform(random, -75.0, 75.0), longitude);
}

std::vector<Fix> walk(std::mt19937& random, int fixes) {
    std::vector<Fix> track{randomOrigin(random)};
    double heading = uniform(random, 0.0, 360.0);
    const double stride = uniform(random, 50.0, 3000.0);
    while (static_cast<int>(track.size()) < fixes) {
        heading += uniform(random, -60.0, 60.0);
        track.push_back(Toward(track.back(), heading, uniform(random, 0.0, stride)));
    }
    return track;
}

// A triangle flown with noise, ending somewhere near where it began.
std::vector<Fix> course(std::mt19937& random, int fixes) {
    const Fix start = randomOrigin(random);
    const double side = uniform(random, 2000.0, 60000.0);
    const double heading = uniform(random, 0.0, 360.0);
    const Fix corners[] = {
        start, Toward(start, heading, side),
        Toward(start, heading + uniform(random, 30.0, 90.0), side * uniform(random, 0.3, 1.2)),
        Toward(start, uniform(random, 0.0, 360.0), side * uniform(random, 0.0, 0.5))};
    std::vector<Fix> track;
    for (int i = 0; i < fixes; ++i) {
        const double along = 3.0 * i / std::max(1, fixes - 1);
        const int leg = std::min(2, static_cast<int>(along));
        const Fix& from = corners[leg];
        const Fix& to = corners[leg + 1];
        double meters = 0, azimuth = 0, arriving = 0;
        wgs84().Inverse(from.latitude, from.longitude, to.latitude, to.longitude, meters, azimuth,
                        arriving);
        const Fix onCourse = Toward(from, azimuth, meters * (along - leg));
        track.push_back(
            Toward(onCourse, uniform(random, 0.0, 360.0), uniform(random, 0.0, side * 0.05)));
    }
    return track;
}

std::vector<Fix> scatter(std::mt19937& random, int fixes) {
    const Fix centre = randomOrigin(random);
    const double reach = uniform(random, 1000.0, 100000.0);
    std::vector<Fix> track;
    for (int i = 0; i < fixes; ++i) {
        track.push_back(Toward(centre, uniform(random, 0.0, 360.0), uniform(random, 0.0, reach)));
    }
    return track;
}

// Circles in a few thermals, glides between them.
std::vector<Fix> thermals(std::mt19937& random, int fixes) {
    std::vector<Fix> track{randomOrigin(random)};
    Fix centre = track.back();
    double heading = 0;
    while (static_cast<int>(track.size()) < fixes) {
        if (std::bernoulli_distribution(0.15)(random)) {
            centre = Toward(centre, uniform(random, 0.0, 360.0), uniform(random, 2000.0, 20000.0));
        }
        heading += 45;
        track.push_back(Toward(centre, heading, uniform(random, 50.0, 150.0)));
    }
    return track;
}

}  // namespace

Fix At(double latitude, double longitude) { return {latitude, longitude, std::nullopt}; }

Fix Toward(const Fix& from, double azimuth, double meters) {
    Fix to;
    wgs84().Direct(from.latitude, from.longitude, azimuth, meters, to.latitude, to.longitude);
    return to;
}

double MetersBetween(const Fix& a, const Fix& b) {
    double meters = 0;
    wgs84().Inverse(a.latitude, a.longitude, b.latitude, b.longitude, meters);
    return meters;
}

std::int64_t CentiKm(double meters) {
    return static_cast<std::int64_t>(std::floor(meters / 10 + 0.5));
}

double Around(const Fix& a, const Fix& b, const Fix& c) {
    return MetersBetween(a, b) + MetersBetween(b, c) + MetersBetween(c, a);
}

void FlyTo(std::vector<Fix>& track, const Fix& to, double step) {
    const Fix from = track.back();
    const GeographicLib::GeodesicLine line =
        wgs84().InverseLine(from.latitude, from.longitude, to.latitude, to.longitude);
    const int steps = static_cast<int>(std::ceil(line.Distance() / step - 1e-6));
    for (int k = 1; k < steps; ++k) {
        Fix fix;
        line.Position(k * step, fix.latitude, fix.longitude);
        track.push_back(fix);
    }
    track.push_back(to);
}

std::vector<Fix> RandomTrack(std::mt19937& random, RandomShape shape, int fixes) {
    switch (shape) {
        case RandomShape::Walk:
            return walk(random, fixes);
        case RandomShape::Course:
            return course(random, fixes);
        case RandomShape::Scatter:
            return scatter(random, fixes);
        case RandomShape::Thermals:
            return thermals(random, fixes);
    }
    return {};
}

}  // namespace ventrix::score::test
