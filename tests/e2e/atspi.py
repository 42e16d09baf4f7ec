#!/usr/bin/python3
"""What a screen reader reads of a program's window over AT-SPI: for each
combo box and progress bar, one line "ROLE<TAB>NAME<TAB>DESCRIPTION".

Usage: atspi.py PID   (waits up to 10 s for the program to appear on the bus)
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


def main():
    pid = int(sys.argv[1])
    for _ in range(100):
        application = find_application(pid)
        if application is not None:
            break
        time.sleep(0.1)
    else:
        sys.exit("atspi.py: process %d has no accessible application" % pid)
    for node in walk(application):
        role = node.getRoleName()
        if role in ("combo box", "progress bar"):
            print("%s\t%s\t%s" % (role, node.name, node.description))


main()
