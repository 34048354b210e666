#!/usr/bin/env python3
"""A lean dominoes engine in plain Python, to set quorvel-sim's speed against.

Block rules with the CPU seat's strategy on every seat: the highest playable double, else the first
tile of the hand that shows the first open pip any tile fits, laid on the first end it fits; a seat
with nothing to lay passes; a hand ends when a seat empties its hand or nobody can play, the lowest
pip total winning a blocked hand. Tiles are pip pairs, the board only its two open pips: the least a
program must keep to play the game, so the figure is what plain Python can do at best.

    bench/lean_block.py --players 4 --matches 20000 --seed 1
"""

import argparse
import json
import random
import time

TILES = [(a, b) for a in range(7) for b in range(a, 7)]


def play_match(players, rng):
    tiles = TILES[:]
    rng.shuffle(tiles)
    per_seat = 6 if players == 4 else 7
    hands = [tiles[i * per_seat:(i + 1) * per_seat] for i in range(players)]
    turn, best = 0, -1
    for seat, hand in enumerate(hands):
        for a, b in hand:
            if a == b and a > best:
                turn, best = seat, a
    ends = None
    passes = 0
    moves = 0
    while True:
        hand = hands[turn]
        if ends is None:
            playable = hand
        else:
            playable = [t for t in hand if t[0] in ends or t[1] in ends]
        choice = None
        doubles = [t for t in playable if t[0] == t[1]]
        if doubles:
            choice = max(doubles)
        elif playable:
            if ends is None:
                choice = playable[0]
            else:
                for pip in ends:
                    fits = [t for t in playable if pip in t]
                    if fits:
                        choice = fits[0]
                        break
        moves += 1
        if choice is None:
            passes += 1
            if passes == players:
                totals = [sum(a + b for a, b in h) for h in hands]
                return totals.index(min(totals)), moves, True
        else:
            passes = 0
            hand.remove(choice)
            a, b = choice
            if ends is None:
                ends = [a, b]
            else:
                side = 0 if ends[0] in choice else 1
                ends[side] = b if ends[side] == a else a
            if not hand:
                return turn, moves, False
        turn = (turn + 1) % players


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--players", type=int, default=4, choices=(2, 3, 4))
    parser.add_argument("--matches", type=int, required=True)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    wins = [0] * args.players
    moves = blocked = 0
    start = time.perf_counter()
    for _ in range(args.matches):
        winner, m, was_blocked = play_match(args.players, rng)
        wins[winner] += 1
        moves += m
        blocked += was_blocked
    seconds = time.perf_counter() - start
    print(json.dumps({"matches": args.matches, "moves": moves, "blocked": blocked, "wins_by_seat": wins,
                      "seconds": seconds, "matches_per_second": args.matches / seconds if seconds else 0.0}))


if __name__ == "__main__":
    main()
