"""The truck career's slots in "Level1", filled by the truck levels' own generator code.

The Level1 generator (level1.py) calls these two functions; everything here belongs to the truck
levels. Until they are built the slots stay empty objects.

- TRUCKS: the truck template resource names, index = truck index ("Trucks/Truck0", …), for the
  level controller's `trucks` array. Only templates that exist may be named.
- levels(): for truck levels 1..5, a list of five (level_object, starting_position_object) pairs
  of scene-file entries (see scene.py for the builders). Each level object becomes
  `truckLevels[L]` under /TruckLevels (it is activated in every mode, so in a train level it is
  distant scenery: build it far from the train lines, beyond x = 3000), and each starting
  position becomes `startingPositions[L]` under /TruckStarts (its position and rotation are
  where the truck is created). Return [] while there are none.
"""

TRUCKS = ["Trucks/Truck%d" % i for i in range(6)]


def levels():
    return []
