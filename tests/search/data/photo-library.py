#!/usr/bin/env python3
# Writes photo-library.json, the picture set of the search quality benchmark:
# photos of animals, objects, landmarks and scenes as a person keeps them,
# each found by what it shows. Nothing here is a picture: every entry names a
# file that a Debian package installs (scripts/install-deps.sh installs them
# all), and the benchmark copies it from there into its scratch folder under
# a camera's neutral name (IMG_4417.jpg), so neither the name nor the folder
# tells what the picture shows. A few files live inside a Qt resource archive
# of the package (its .rcc); the benchmark reads them out of it.
#
# Where the pictures come from, and their licences as the packages state
# them (each package's /usr/share/doc/PACKAGE/copyright):
#   python3-skimage      the sample photos of skimage/data: public domain or
#                        CC0, as skimage/data/__init__.py says of each
#   python3-matplotlib   mpl-data/sample_data/grace_hopper.jpg: a US Navy
#                        portrait, public domain
#   python3-sklearn      sklearn/datasets/images (china.jpg, flower.jpg):
#                        CC-BY-2.0, credited in the README beside them
#   palapeli-data        the puzzle pictures of /usr/share/palapeli/collection:
#                        public domain or GNU FDL, as each .desktop file says
#   lomiri-wallpapers-16.04  the community wallpapers of /usr/share/backgrounds:
#                        CC-BY-4.0 or CC-BY-SA-4.0, credited in its copyright
#   gcompris-qt-data     photos of the game's activities (world and farm
#                        animals, everyday objects, tools, landmarks), in its
#                        rcc archives: public domain, CC0, CC-BY or CC-BY-SA,
#                        credited in the README beside each picture
#
# How the queries were written: each picture was looked at, and one or two
# queries written the way its owner would ask for it ("a red parrot with
# blue and yellow wings", a longer description and often a short one), from
# what the picture shows alone: never a word of the installed file's name
# (this script checks that), never what a model says of the picture. The
# distractors are pictures no query means: abstract wallpapers, textures, and
# near twins of queried pictures (a second lizard on a branch, a second cup on
# a saucer).
#
# The split into a tuning half and a held-out half is the rule of the other
# sets (SearchQuality.h): a query goes by the FNV-1a of its picture's neutral
# name. The names come from a fixed seed, so a run writes the same bytes
# every time:
#     python3 tests/search/data/photo-library.py
import json
import os
import random
import re

SKIMAGE = "/usr/lib/python3/dist-packages/skimage/data/"
MATPLOTLIB = "/usr/share/matplotlib/mpl-data/sample_data/"
SKLEARN = "/usr/lib/python3/dist-packages/sklearn/datasets/images/"
PALAPELI = "/usr/share/palapeli/collection/"
LOMIRI = "/usr/share/backgrounds/"
GCOMPRIS = "/usr/share/gcompris-qt/rcc/"
WORLD = ("explore_world_animals.rcc", "/gcompris/src/activities/explore_world_animals/resource/animals/")
FARM = ("explore_farm_animals.rcc", "/gcompris/src/activities/explore_farm_animals/resource/animals/")
THINGS = ("categorization.rcc", "/gcompris/src/activities/categorization/resource/images/")

# (where, file, queries): where is a folder, or an archive and the folder
# inside it; no queries for a distractor.
PICTURES = [
    # sample photos of the image library
    (SKIMAGE, "astronaut.png", ["woman in an orange space suit smiling next to a shuttle model", "space crew portrait"]),
    (SKIMAGE, "chelsea.png", ["close up of a tabby kitty with green eyes"]),
    (SKIMAGE, "coffee.png", ["espresso in a red cup on a saucer with a spoon", "hot drink on a wooden table"]),
    (SKIMAGE, "rocket.jpg", ["spacecraft on the launch pad at dusk between towers and floodlights"]),
    (SKIMAGE, "motorcycle_left.png", ["red motorbike parked in a garage"]),
    (SKIMAGE, "camera.png", ["black and white photo of a man looking through a tripod on a lawn", "photographer at work"]),
    (SKIMAGE, "moon.png", ["grey cratered lunar surface"]),
    (SKIMAGE, "coins.png", ["ancient greek money laid out in rows on black"]),
    (SKIMAGE, "brick.png", ["pavement of long grey stones in rows"]),
    (SKIMAGE, "hubble_deep_field.jpg", ["thousands of distant galaxies in a dark sky", "starry space"]),
    (SKIMAGE, "retina.jpg", ["back of the eye with its blood vessels, an eye doctor's scan"]),
    (SKIMAGE, "ihc.png", ["stained tissue on a microscope slide"]),
    (SKIMAGE, "horse.png", []),
    (SKIMAGE, "grass.png", []),
    (SKIMAGE, "gravel.png", []),
    (MATPLOTLIB, "grace_hopper.jpg", ["elderly woman in a navy uniform in front of a flag", "naval officer with glasses"]),
    (SKLEARN, "china.jpg", ["red and green pagoda above a lake among trees"]),
    (SKLEARN, "flower.jpg", ["orange dahlia against dark leaves"]),
    # puzzle pictures
    (PALAPELI, "castle-maintenon.jpg", ["french chateau with round towers and a garden under clouds"]),
    (PALAPELI, "cincinnati-bridge.jpg", ["suspension span over a river lit up at night", "city lights reflected in the water"]),
    (PALAPELI, "citrus-fruits.jpg", ["slices of lemon, lime and orange against the light"]),
    (PALAPELI, "european-honey-bee.jpg", ["insect collecting pollen on a purple aster", "pollinator on a blossom"]),
    (PALAPELI, "panther-chameleon-female.jpg", ["lizard clinging to a branch"]),
    # wallpapers
    (LOMIRI, "Bridge_by_Sander_Klootwijk.jpg", ["steel cables against a blue sky above a tidal flat"]),
    (LOMIRI, "Dragonfly_by_Bolly.jpg", ["winged insect resting on a twig among green leaves"]),
    (LOMIRI, "Picture_0B_by_freespace.jpg", ["half a fig in a red bowl on concrete"]),
    (LOMIRI, "Picture_1A_by_freespace.jpg", ["colourful paint brushes standing in a pot", "artist's brushes"]),
    (LOMIRI, "Wine_by_Jakkub_Mede.jpg", ["a djembe drum on a beanbag and a bottle on a little table"]),
    (LOMIRI, "aitzgorri_by_Aitzol_Berasategi.jpg", ["rocky mountain ridge above an autumn forest and a green pasture", "hills in autumn"]),
    (LOMIRI, "free_by_Peter_Nerlich.jpg", ["toy bird hanging under round ceiling lamps"]),
    (LOMIRI, "friends_by_Aitzol_Berasategi.jpg", ["two spaniels looking out of a wooden shed", "puppies at the window"]),
    (LOMIRI, "greentock_by_Peter_Nerlich.jpg", ["close up of a white wall clock with black hands"]),
    (LOMIRI, "life_by_Aitzol_Berasategi.jpg", ["stream running over rocks in a forest", "little waterfall in the woods"]),
    (LOMIRI, "picosdeeuropa_by_Aitzol_Berasategi.jpg", ["dirt track across a meadow towards jagged snowy peaks"]),
    (LOMIRI, "seeding_by_Clements_Engelhardt.jpg", ["dandelion clocks in a field in the evening light"]),
    (LOMIRI, "sunset_by_Aitzol_Berasategi.jpg", ["the sun going down behind the hills", "evening over the mountains"]),
    (LOMIRI, "analogpattern_by_Peter_Nerlich.jpg", []),
    (LOMIRI, "umang_by_Abhishek_Mudgal.jpg", []),
    # the educational game's animals
    (WORLD, "bison.webp", ["shaggy brown buffalo grazing on a plain"]),
    (WORLD, "crocodile.webp", ["big reptile lying on a muddy river bank", "alligator"]),
    (WORLD, "dragon.webp", ["komodo monitor lizard crawling over rocks"]),
    (WORLD, "giraffe.webp", ["two tall spotted animals with long necks among trees"]),
    (WORLD, "hedgehog.webp", ["small spiny mammal in the grass"]),
    (WORLD, "jaguar.webp", ["two spotted big cats playing on the rocks"]),
    (WORLD, "kangaroo.webp", ["marsupial standing upright with its young on a path"]),
    (WORLD, "koala.webp", ["grey furry animal climbing a eucalyptus tree"]),
    (WORLD, "lemur.webp", ["ring tailed primates sitting on a log"]),
    (WORLD, "moose.webp", ["elk with huge antlers lying in the forest"]),
    (WORLD, "narwhal.webp", ["whales with long tusks swimming at sea"]),
    (WORLD, "panda.webp", ["black and white bear sitting by a tree"]),
    (WORLD, "polar_bear.webp", ["big white arctic animal walking through the snow"]),
    (WORLD, "scarlet_macaw.webp", ["red parrot with blue and yellow wings", "tropical bird"]),
    (WORLD, "chameleon.webp", []),
    (FARM, "cat.webp", ["kitten playing with a ball of wool on a red blanket"]),
    (FARM, "chicken.webp", ["brown hens pecking on a lawn", "poultry"]),
    (FARM, "cow.webp", ["black and white dairy cattle in a pasture"]),
    (FARM, "dog.webp", ["german shepherd standing in a field"]),
    (FARM, "duck.webp", ["white farmyard bird with an orange beak by dark water"]),
    (FARM, "horse.webp", ["ponies and a foal on a meadow under a blue sky"]),
    (FARM, "owl.webp", ["brown bird of the night perched on a branch"]),
    (FARM, "pig.webp", ["little spotted hog walking across the grass"]),
    (FARM, "sheep.webp", ["woolly ewe standing in a green field"]),
    # the game's everyday objects and tools
    (THINGS, "others/baseball.webp", ["white ball with red stitching"]),
    (THINGS, "others/blackslate.webp", ["empty green chalkboard in a wooden frame"]),
    (THINGS, "others/bucket.webp", ["old wooden milk pail with a handle"]),
    (THINGS, "others/buffetset.webp", ["porcelain teacup painted with butterflies on its saucer"]),
    (THINGS, "others/bulb.webp", ["white led lamp lying on a desk"]),
    (THINGS, "others/chair.webp", ["white painted wooden seat with a slatted back"]),
    (THINGS, "others/erasers.webp", ["pink and blue rubber with crumbs on a white desk"]),
    (THINGS, "others/igloo.webp", ["house built of snow blocks under a blue sky"]),
    (THINGS, "others/pan.webp", ["cast iron skillet on a steel worktop", "frying"]),
    (THINGS, "others/pencil.webp", ["sharpened yellow writing stick with a rubber on the end"]),
    (THINGS, "others/pillow.webp", ["patterned cushion on a bed"]),
    (THINGS, "others/plate.webp", ["empty white dish on a dark background"]),
    (THINGS, "others/spoons.webp", ["five silver teaspoons of different sizes in a row"]),
    (THINGS, "others/volleyball.webp", ["blue white and lime beach game ball"]),
    (THINGS, "others/weighingMachine.webp", ["digital laboratory scales with a blue base"]),
    (THINGS, "others/cup.webp", []),
    (THINGS, "others/knife.webp", []),
    (THINGS, "tools/hammer1.webp", ["carpenter's tool with a wooden handle and a steel head on blue"]),
    (THINGS, "tools/scissors1.webp", ["orange handled shears"]),
    (THINGS, "tools/wrench.webp", ["adjustable spanner on white"]),
    (THINGS, "tools/plier1.webp", ["needle nose grips with red handles"]),
    (THINGS, "tools/measuringTape1.webp", ["lime green retractable ruler pulled out"]),
    (THINGS, "renewable/windmill3.webp", ["row of white mills with sails on a greek island"]),
    (THINGS, "renewable/solar1.webp", ["parabolic mirror cooker in a back yard"]),
    (THINGS, "renewable/dam1.webp", ["water gushing out of a concrete reservoir wall", "hydroelectric power"]),
    (THINGS, "fishes/fish1.webp", []),
    (THINGS, "fishes/fish5.webp", []),
    # the game's landmarks
    (THINGS, "monuments/eiffelTower.webp", ["iron lattice landmark in paris"]),
    (THINGS, "monuments/leaningTowerOfPisa.webp", ["tilted white marble belfry in italy"]),
    (THINGS, "monuments/greatWall.webp", ["ancient fortification winding over green hills in china"]),
    (THINGS, "monuments/operaHouse.webp", ["white sail shaped roofs by the harbour in sydney"]),
    (THINGS, "monuments/statueOfLiberty.webp", ["green copper lady holding up a torch in new york"]),
    (THINGS, "monuments/tajMahal.webp", ["white marble mausoleum with minarets in agra"]),
    (THINGS, "monuments/colosseum.webp", ["ruined roman amphitheatre", "gladiator arena"]),
    (THINGS, "monuments/greatPyramid.webp", []),
    (THINGS, "monuments/parthenon.webp", []),
]


def words_of(file_name):
    """The words of a file's name, split at non-letters and camel case; a
    letter or two ("1A", "by") says nothing of the picture."""
    stem = os.path.splitext(os.path.basename(file_name))[0]
    spaced = re.sub(r"([a-z])([A-Z])", r"\1 \2", stem)
    return {w.lower() for w in re.findall(r"[A-Za-z]+", spaced) if len(w) > 2}


def main():
    rng = random.Random(20261231)
    numbers = rng.sample(range(1000, 9999), len(PICTURES))
    documents, queries = [], []
    for (where, file_name, asked), number in zip(PICTURES, numbers):
        name = "IMG_%04d%s" % (number, os.path.splitext(file_name)[1].lower())
        if isinstance(where, tuple):
            document = {"name": name, "source": GCOMPRIS + where[0], "resource": where[1] + file_name}
        else:
            document = {"name": name, "source": where + file_name}
        documents.append(document)
        banned = words_of(file_name)
        for text in asked:
            clash = banned & set(re.findall(r"[a-z]+", text.lower()))
            assert not clash, "%s: the query \"%s\" says %s" % (file_name, text, ", ".join(sorted(clash)))
            queries.append({"text": text, "document": name, "kind": "picture"})
    assert len({d["name"] for d in documents}) == len(documents)
    documents.sort(key=lambda d: d["name"])
    rng.shuffle(queries)
    about = ("The photo library of the search quality benchmark, written by photo-library.py (where the "
             "pictures come from, their licences, how the queries were written). Each document is copied "
             "from the installed file 'source' (or the file 'resource' in the Qt resource archive 'source') "
             "under its neutral 'name'; the queries are of kind 'picture'.")
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "photo-library.json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump({"about": about, "documents": documents, "queries": queries}, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("%d pictures (%d with queries), %d queries" % (
        len(documents), len({q["document"] for q in queries}), len(queries)))


if __name__ == "__main__":
    main()
