#!/usr/bin/python3
"""Makes the demo's photograph: a real photo with the noise a camera adds at
high ISO, made again byte for byte from the same source and seed.

The source is "coffee" (600 x 400, CC0, by Rachel Michetti) as Debian's
python3-skimage carries it. The noise is made in linear light, where the
sensor counts photons: each channel's value becomes an expected number of
electrons, the count drawn from a Poisson distribution (shot noise, stronger
where there is more light, relatively stronger in the shadows), plus
Gaussian read noise of the same size everywhere; the result is encoded back
to sRGB. A small full well stands for a high ISO setting.

    tools/samples/make-noisy-photo.sh      installs what this needs and runs it
"""
import sys

import numpy as np
from skimage import data, io

FULL_WELL_ELECTRONS = 150.0  # electrons at full white: a high ISO setting
READ_NOISE_ELECTRONS = 3.0  # the sensor's read noise, in electrons
SEED = 40


def srgb_to_linear(encoded):
    return np.where(encoded <= 0.04045, encoded / 12.92, ((encoded + 0.055) / 1.055) ** 2.4)


def linear_to_srgb(linear):
    return np.where(linear <= 0.0031308, linear * 12.92, 1.055 * linear ** (1 / 2.4) - 0.055)


def add_sensor_noise(photo, rng):
    linear = srgb_to_linear(photo.astype(np.float64) / 255.0)
    electrons = rng.poisson(linear * FULL_WELL_ELECTRONS).astype(np.float64)
    electrons += rng.normal(0.0, READ_NOISE_ELECTRONS, size=electrons.shape)
    noisy = np.clip(electrons / FULL_WELL_ELECTRONS, 0.0, 1.0)
    return np.round(linear_to_srgb(noisy) * 255.0).astype(np.uint8)


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else "samples/noisy-coffee.png"
    noisy = add_sensor_noise(data.coffee(), np.random.default_rng(SEED))
    io.imsave(output, noisy, check_contrast=False)
    print(f"{output}: {noisy.shape[1]} x {noisy.shape[0]} pixels")


if __name__ == "__main__":
    main()
