#!/usr/bin/python3
"""What a screen reader reads of a program's window over AT-SPI.

Usage: atspi.py PID          for each combo box and progress bar, one line
                             "ROLE<TAB>NAME<TAB>DESCRIPTION"
       atspi.py --items PID  for each combo box, its lines "name<TAB>NAME",
                             "labelled-by<TAB>NAME" for each label, "item<TAB>NAME"
                             for each entry and "selected<TAB>NAME" for each
                             selected one, and "action<TAB>NAME" for each action
(waits up to 10 s for the program to appear on the bus)
"""
import sys
import time

import pyatspi


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        application = desktop.getChildAtIndex(i)
        if application is not None and application.get_process_id() == pid:
            return application
    return None


def combo_lines(combo):
    yield "name", combo.name
    for relation in combo.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                yield "labelled-by", relation.getTarget(i).name
    items = [n for n in walk(combo) if n.getRoleName() in ("list item", "menu item")]
    for item in items:
        yield "item", item.name
    for item in items:
        if item.getState().contains(pyatspi.STATE_SELECTED):
            yield "selected", item.name
    action = combo.queryAction()
    for i in range(action.nActions):
        yield "action", action.getName(i)


def main():
    items = sys.argv[1] == "--items"
    pid = int(sys.argv[-1])
    for _ in range(100):
        application = find_application(pid)
        if application is not None:
            break
        time.sleep(0.1)
    else:
        sys.exit("atspi.py: process %d has no accessible application" % pid)
    for node in walk(application):
        role = node.getRoleName()
        if items and role == "combo box":
            for line in combo_lines(node):
                print("%s\t%s" % line)
        elif not items and role in ("combo box", "progress bar"):
            print("%s\t%s\t%s" % (role, node.name, node.description))


main()
