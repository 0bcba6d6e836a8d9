// A picture's feature print for the look-alike scan: the unit vectors the
// DINOv2 encoder gives for the picture squeezed to its input square as it
// stands and turned a quarter and a half (what it shows; a copy turned by
// any quarter lies close to one of them), and its colours on a grid of 8 × 8
// cells (where they are: the learned print is made to overlook colour and
// small moves, so two photos of one scene whose subject moved or changed
// colour lie as close as a photo and its copy). Two prints are as far apart
// as the farther of the learned distance (one minus the cosine, of the
// closest turns) and the colour distance (the root mean square difference of
// the cells' channels over 0..1, the grid turned or mirrored as fits best).
// Kept with the picture in the index (`toBlob`); made at indexing or, for a
// picture indexed before, by the duplicate scan (PictureFeaturePrinter).
// Plain value, any thread.
#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <optional>
#include <vector>

class PictureFeaturePrint {
public:
    // The turns a print holds: 0, 90 and 180 degrees clockwise. Any quarter
    // turn between two pictures is the difference of two of them.
    static constexpr int turns = 3;

    // Values of the learned print of one turn.
    static constexpr int turnValues = 768;
    // Cells on a side of the colour grid.
    static constexpr int colourSide = 8;
    using Colours = std::vector<std::uint8_t>; // colourSide² RGB cells, row by row

    // `values`: `turns` × turnValues, turn after turn; a print of other
    // sizes is close to nothing.
    PictureFeaturePrint(std::vector<float> values, Colours colours);

    // The colour grid of a picture (any size; none for a null picture).
    static Colours coloursOf(const QImage& picture);
    // The two parts of the distance, for the tests' tables.
    static float learnedDistance(const PictureFeaturePrint& first, const PictureFeaturePrint& second);
    static float colourDistance(const PictureFeaturePrint& first, const PictureFeaturePrint& second);

    const std::vector<float>& values() const { return m_values; }

    // 0 for the same picture, growing as pictures differ (at most 2).
    static float distance(const PictureFeaturePrint& first, const PictureFeaturePrint& second);
    // The quarter turns (0, 90, 180 or 270 degrees clockwise) that stand
    // `second` the way `first` stands, judged by their closest turns.
    static int turnBetween(const PictureFeaturePrint& first, const PictureFeaturePrint& second);

    // The encoder's input of `picture` turned by `turn` degrees: the RGB
    // bytes of a square of `side` pixels, the whole picture scaled into it.
    static std::vector<std::uint8_t> inputOf(const QImage& picture, int turn, int side);

    // The stored form: a tag naming the encoder, then half floats.
    QByteArray toBlob() const;
    // None for a blob of another encoder or size, or a damaged one.
    static std::optional<PictureFeaturePrint> fromBlob(const QByteArray& blob);
    // Names the encoder and its input: a print stored by another is not read.
    static const QByteArray& tag();

private:
    struct Match {
        float distance;
        int turn;
    };
    static Match match(const PictureFeaturePrint& first, const PictureFeaturePrint& second);
    std::vector<float> m_values;
    Colours m_colours;
};
