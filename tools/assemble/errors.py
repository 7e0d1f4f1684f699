"""The one error the assembler reports: a message that names the place."""


class AssembleError(Exception):
    def __init__(self, place, message):
        super().__init__(f"{place}: {message}" if place else message)
