#!/usr/bin/env python3
"""Writes the example day's three files beside this script.

The member file is UTF-8 XML, the investor and trader files are GBK text
(tab-separated; the investor file with CR LF line ends, the trader file with
LF), as the market delivers them. The names are invented. Run it again after
changing the tables below; the files it writes are committed.

The example is a clean day: `tavrink-host check` finds nothing in it, so
that a day copied from it starts right. What it shows of the formats:
  - members out of identifier order in the file (they are sent in order);
  - a member without a short name (100027);
  - a member name with spaces around it and a run of inner whitespace, and
    one with an entity reference;
  - an investor name with spaces around it, and an empty line (skipped).
Faulty days (repeated identifiers, names too long, missing fields, ...)
are the fixtures of the host program's tests.
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))

# (MemberID, MemberName, MemberShortName or None), in file order.
MEMBERS = [
    ("100003", "青岚商业银行股份有限公司", "青岚银行"),
    ("100001", "松溪银行股份有限公司", "松溪银行"),
    ("100002", "明湖农村商业银行股份有限公司", "明湖农商行"),
    ("100005", "远川证券股份有限公司", "远川证券"),
    ("100004", "海晟银行股份有限公司", "海晟银行"),
    ("100006", "恒岳证券有限责任公司", "恒岳证券"),
    ("100008", "云栖基金管理有限公司", "云栖基金"),
    ("100007", "北辰信托有限责任公司", "北辰信托"),
    ("100009", "南屿保险资产管理有限公司", "南屿资管"),
    ("100010", "东麓财务有限公司", "东麓财务"),
    ("100011", "西岭证券股份有限公司", "西岭证券"),
    ("100012", "金澜商业银行股份有限公司", "金澜银行"),
    ("100013", "银杉基金管理有限公司", "银杉基金"),
    ("100014", "星桥期货有限公司", "星桥期货"),
    ("100015", "月湾村镇银行股份有限公司", "月湾村镇银行"),
    ("100016", "霁川证券股份有限公司", "霁川证券"),
    ("100017", "  岚山金融租赁有限公司  ", "岚山租赁"),
    ("100018", "清越资产管理\n      有限公司", "清越资管"),
    ("100019", "安澜保险股份有限公司", "安澜保险"),
    ("100020", "瑞禾投资管理有限公司", "瑞禾投资"),
    ("100021", "嘉禾商业银行股份有限公司", "嘉禾银行"),
    ("100022", "鼎泰证券资产管理有限公司", "鼎泰资管"),
    ("100023", "汇川基金管理有限公司", "汇川基金"),
    ("100024", "丰谷农村合作银行", "丰谷合作行"),
    ("100025", "启明汽车金融有限公司", "启明汽金"),
    ("100026", "和光养老金管理有限公司", "和光养老"),
    ("100027", "同舟消费金融有限公司", None),
    ("100028", "致远国际信托有限公司", "致远信托"),
    ("100029", "长风证券股份有限公司", "长风证券"),
    ("100030", "锦程银行股份有限公司", "锦程银行"),
    ("100031", "A&amp;B 联合资本有限公司", "A&amp;B资本"),
]

# (investor id, agency no, investor name, investor type); None is an empty
# line.
INVESTORS = [
    ("A000000101", "100001", "松溪银行股份有限公司", "01"),
    ("A000000102", "100001", "松溪银行理财产品稳健一号", "05"),
    ("A000000103", "100002", "明湖农村商业银行股份有限公司", "01"),
    ("A000000104", "100003", "青岚商业银行股份有限公司", "01"),
    ("A000000105", "100003", "青岚银行天天利现金管理理财产品", "05"),
    ("A000000106", "100004", "海晟银行股份有限公司", "01"),
    ("A000000107", "100005", "远川证券股份有限公司", "02"),
    ("A000000108", "100005", "远川证券金牛一号集合资产管理计划", "06"),
    ("A000000109", "100006", "恒岳证券有限责任公司", "02"),
    ("A000000110", "100007", "北辰信托有限责任公司", "04"),
    ("A000000111", "100007", "北辰信托·安享系列集合资金信托计划", "07"),
    ("A000000112", "100008", "云栖基金管理有限公司", "03"),
    ("A000000113", "100008", "云栖稳健增利债券型证券投资基金", "08"),
    ("A000000114", "100008", "云栖货币市场基金", "08"),
    ("A000000115", "100009", "南屿保险资产管理有限公司", "09"),
    ("A000000116", "100010", "东麓财务有限公司", "10"),
    None,
    ("A000000117", "100011", "西岭证券股份有限公司", "02"),
    ("A000000118", "100012", "金澜商业银行股份有限公司", "01"),
    ("A000000119", "100013", "银杉基金管理有限公司", "03"),
    ("A000000120", "100013", "银杉纯债债券型证券投资基金", "07"),
    ("A000000121", "100014", "星桥期货有限公司", "11"),
    ("A000000122", "100015", "月湾村镇银行股份有限公司", "01"),
    ("A000000123", "100016", "  霁川证券股份有限公司  ", "02"),
    ("A000000124", "100017", "岚山金融租赁有限公司", "12"),
    ("A000000125", "100018", "清越资产管理有限公司", "13"),
    ("A000000126", "100019", "安澜保险股份有限公司", "09"),
    ("A000000127", "100020", "瑞禾投资管理有限公司", "13"),
    ("A000000128", "100021", "嘉禾商业银行股份有限公司", "01"),
    ("A000000129", "100022", "鼎泰证券资产管理有限公司", "06"),
    ("A000000130", "100023", "汇川基金管理有限公司", "03"),
    ("A000000131", "100024", "丰谷农村合作银行", "01"),
    ("A000000132", "100025", "启明汽车金融有限公司", "10"),
    ("A000000133", "100026", "和光养老金管理有限公司", "14"),
    ("A000000134", "100028", "致远国际信托有限公司", "04"),
    ("A000000135", "100029", "长风证券股份有限公司", "02"),
    ("A000000136", "100030", "锦程银行股份有限公司", "01"),
]

# (trader id, trader name, agency no).
TRADERS = [
    ("T1000101", "王晓明", "100001"),
    ("T1000102", "李婷", "100001"),
    ("T1000201", "张伟", "100002"),
    ("T1000301", "刘洋", "100003"),
    ("T1000302", "陈静", "100003"),
    ("T1000401", "杨帆", "100004"),
    ("T1000501", "赵磊", "100005"),
    ("T1000502", "黄思远", "100005"),
    ("T1000601", "周敏", "100006"),
    ("T1000701", "吴昊", "100007"),
    ("T1000801", "徐丽华", "100008"),
    ("T1000802", "孙浩然", "100008"),
    ("T1000901", "马骏", "100009"),
    ("T1001001", "朱琳", "100010"),
    ("T1001101", "胡斌", "100011"),
    ("T1001201", "郭晓燕", "100012"),
    ("T1001301", "何志强", "100013"),
    ("T1001401", "高雅", "100014"),
    ("T1001501", "林峰", "100015"),
    ("T1001601", "罗文", "100016"),
    ("T1001701", "郑凯", "100017"),
    ("T1001801", "梁晨", "100018"),
    ("T1001901", "谢婉清", "100019"),
    ("T1002001", "宋健", "100020"),
    ("T1002101", "唐敏", "100021"),
    ("T1002201", "韩冬", "100022"),
    ("T1002301", "冯雪", "100023"),
    ("T1002401", "邓超越", "100024"),
    ("T1002501", "曹阳", "100025"),
    ("T1002601", "彭丽", "100026"),
]


def write_members(path):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<MemberInfo>",
             "  <Header>", "    <TradeDate>20201105</TradeDate>",
             "  </Header>"]
    for member_id, name, short in MEMBERS:
        lines.append("  <Member>")
        lines.append("    <MemberID>%s</MemberID>" % member_id)
        lines.append("    <MemberName>%s</MemberName>" % name)
        if short is not None:
            lines.append("    <MemberShortName>%s</MemberShortName>" % short)
        lines.append("  </Member>")
    lines.append("</MemberInfo>")
    with open(path, "wb") as f:
        f.write(("\n".join(lines) + "\n").encode("utf-8"))


def write_roster(path, rows, line_end):
    out = bytearray()
    for row in rows:
        if row is not None:
            out += "\t".join(row).encode("gbk")
        out += line_end
    with open(path, "wb") as f:
        f.write(bytes(out))


if __name__ == "__main__":
    write_members(os.path.join(HERE, "bondmbrinfo.xml"))
    write_roster(os.path.join(HERE, "bondinvestorinfo.tsv"), INVESTORS,
                 b"\r\n")
    write_roster(os.path.join(HERE, "bondtraderinfo.tsv"), TRADERS, b"\n")
