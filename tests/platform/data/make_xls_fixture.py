#!/usr/bin/python3
# Makes legacy.xls and legacy-1904.xls, the binary-workbook fixtures of
# tst_spreadsheet, with Debian's python3-xlwt (apt-get install python3-xlwt;
# run it with /usr/bin/python3). The files are committed; run this again only
# to change them, and update the test's expectations.
import datetime
import xlwt

book = xlwt.Workbook(encoding="utf-8")
date_style = xlwt.easyxf(num_format_str="dd/mm/yyyy")
datetime_style = xlwt.easyxf(num_format_str="dd/mm/yyyy hh:mm:ss")
time_style = xlwt.easyxf(num_format_str="hh:mm:ss")

figures = book.add_sheet("Figures")
figures.write(0, 0, "Item")
figures.write(0, 1, "Count")
figures.write(0, 2, "Price")
figures.write(0, 3, "Due")
figures.write(1, 0, "Bolt M6")
figures.write(1, 1, 250)
figures.write(1, 2, 0.35)
figures.write(1, 3, datetime.date(2024, 2, 29), date_style)
figures.write(2, 0, "Nut M6")
figures.write(2, 1, -12)
figures.write(2, 2, 1234567.125)
figures.write(2, 3, datetime.datetime(2023, 12, 31, 23, 59, 30), datetime_style)
figures.write(3, 4, datetime.time(7, 45, 0), time_style)
figures.write(5, 5, True)  # sparse: F6, with empty rows and columns before it

notes = book.add_sheet("Notes \u00e9t\u00e9")
notes.write(0, 0, "Gr\u00fc\u00dfe \u2013 \u4e2d\u6587")

book.save("legacy.xls")

# The 1904 date system, and shared strings long enough to run on through
# CONTINUE records, one of them in UTF-16 across the record boundary.
book = xlwt.Workbook(encoding="utf-8")
book.dates_1904 = True
sheet = book.add_sheet("Long")
sheet.write(0, 0, datetime.date(2024, 2, 29), date_style)
sheet.write(0, 1, datetime.datetime(1904, 1, 1, 6, 0, 0), datetime_style)
for row in range(1, 6):
    sheet.write(row, 0, "%d:" % row + "abcdefghij" * 300)
    sheet.write(row, 1, "%d:" % row + "\u00e4\u20ac\u4e2d" * 700)
book.save("legacy-1904.xls")
