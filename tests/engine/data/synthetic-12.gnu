@ROOT@/src/p0/file0.h:20: // NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p0/file0.h:156: // NOTE:  remember to check the boundary case here NOTE: remember to check the boundary case here trailing remark about units 
@ROOT@/src/p0/file0.h:157: // NOTE:  remember to check the boundary case here trailing remark about units 
@ROOT@/src/p0/file0.h:192: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file0.h:207: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file0.h:290: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file0.h:301: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file0.h:361: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file0.h:409: // NOTE:  remember to check the boundary case here trailing remark about units 
@ROOT@/src/p0/file0.h:448: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file0.h:20: NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p0/file0.h:156: NOTE:  remember to check the boundary case here NOTE: remember to check the boundary case here trailing remark about units 
@ROOT@/src/p0/file0.h:157: NOTE:  remember to check the boundary case here trailing remark about units 
@ROOT@/src/p0/file0.h:192: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file0.h:207: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file0.h:290: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file0.h:301: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file0.h:361: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file0.h:409: NOTE:  remember to check the boundary case here trailing remark about units 
@ROOT@/src/p0/file0.h:448: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:23: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:55: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:73: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:82: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:93: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:119: // NOTE:  remember to check the boundary case here a block comment that opens here  and goes on for another line  before it closes trailing remark about units explains the next statement in a few plain words explains the next statement in a few plain words 
@ROOT@/src/p0/file10.cpp:147: // NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p0/file10.cpp:155: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:158: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:167: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:174: // NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p0/file10.cpp:283: // NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p0/file10.cpp:326: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:333: // NOTE:  remember to check the boundary case here explains the next statement in a few plain words explains the next statement in a few plain words explains the next statement in a few plain words 
@ROOT@/src/p0/file10.cpp:363: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:418: // NOTE:  remember to check the boundary case here NOTE: remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:419: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:501: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:536: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:635: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:689: // NOTE:  remember to check the boundary case here a block comment that opens here  and goes on for another line  before it closes 
@ROOT@/src/p0/file10.cpp:748: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:826: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:835: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:845: // NOTE:  long 
@ROOT@/src/p0/file10.cpp:23: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:55: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:73: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:82: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:93: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:119: NOTE:  remember to check the boundary case here a block comment that opens here  and goes on for another line  before it closes trailing remark about units explains the next statement in a few plain words explains the next statement in a few plain words 
@ROOT@/src/p0/file10.cpp:147: NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p0/file10.cpp:155: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:158: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:167: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:174: NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p0/file10.cpp:283: NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p0/file10.cpp:326: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:333: NOTE:  remember to check the boundary case here explains the next statement in a few plain words explains the next statement in a few plain words explains the next statement in a few plain words 
@ROOT@/src/p0/file10.cpp:363: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:418: NOTE:  remember to check the boundary case here NOTE: remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:419: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:501: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:536: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:635: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:689: NOTE:  remember to check the boundary case here a block comment that opens here  and goes on for another line  before it closes 
@ROOT@/src/p0/file10.cpp:748: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:826: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:835: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file10.cpp:845: NOTE:  long 
@ROOT@/src/p0/file2.cpp:148: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file2.cpp:163: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file2.cpp:169: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file2.cpp:192: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file2.cpp:200: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file2.cpp:431: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file2.cpp:575: // NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p0/file2.cpp:684: // NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p0/file2.cpp:148: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file2.cpp:163: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file2.cpp:169: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file2.cpp:192: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file2.cpp:200: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file2.cpp:431: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file2.cpp:575: NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p0/file2.cpp:684: NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p0/file4.cpp:43: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file4.cpp:133: // NOTE:  remember to check the boundary case here a block comment that opens here  and goes on for another line  before it closes 
@ROOT@/src/p0/file4.cpp:138: // NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p0/file4.cpp:43: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file4.cpp:133: NOTE:  remember to check the boundary case here a block comment that opens here  and goes on for another line  before it closes 
@ROOT@/src/p0/file4.cpp:138: NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p0/file6.h:3: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file6.h:105: // NOTE:  remember to check the boundary case here trailing remark about units explains the next statement in a few plain words 
@ROOT@/src/p0/file6.h:235: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file6.h:539: // NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p0/file6.h:3: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file6.h:105: NOTE:  remember to check the boundary case here trailing remark about units explains the next statement in a few plain words 
@ROOT@/src/p0/file6.h:235: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file6.h:539: NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p0/file8.cpp:72: // NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p0/file8.cpp:164: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:180: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:187: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:197: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:318: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:443: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:487: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:649: // NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p0/file8.cpp:686: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:691: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:729: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:744: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:781: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:784: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:830: // NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p0/file8.cpp:836: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:848: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:72: NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p0/file8.cpp:164: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:180: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:187: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:197: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:318: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:443: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:487: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:649: NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p0/file8.cpp:686: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:691: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:729: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:744: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:781: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:784: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:830: NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p0/file8.cpp:836: NOTE:  remember to check the boundary case here 
@ROOT@/src/p0/file8.cpp:848: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file1.cpp:103: // NOTE:  remember to check the boundary case here NOTE: remember to check the boundary case here 
@ROOT@/src/p1/file1.cpp:104: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file1.cpp:125: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file1.cpp:184: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file1.cpp:213: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file1.cpp:247: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file1.cpp:103: NOTE:  remember to check the boundary case here NOTE: remember to check the boundary case here 
@ROOT@/src/p1/file1.cpp:104: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file1.cpp:125: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file1.cpp:184: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file1.cpp:213: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file1.cpp:247: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file11.cpp:34: // NOTE:  remember to check the boundary case here trailing remark about units 
@ROOT@/src/p1/file11.cpp:69: // NOTE:  remember to check the boundary case here NOTE: remember to check the boundary case here 
@ROOT@/src/p1/file11.cpp:70: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file11.cpp:186: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file11.cpp:232: // NOTE:  remember to check the boundary case here a block comment that opens here  and goes on for another line  before it closes 
@ROOT@/src/p1/file11.cpp:261: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file11.cpp:287: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file11.cpp:323: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file11.cpp:370: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file11.cpp:498: // NOTE:  remember to check the boundary case here explains the next statement in a few plain words explains the next statement in a few plain words 
@ROOT@/src/p1/file11.cpp:524: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file11.cpp:34: NOTE:  remember to check the boundary case here trailing remark about units 
@ROOT@/src/p1/file11.cpp:69: NOTE:  remember to check the boundary case here NOTE: remember to check the boundary case here 
@ROOT@/src/p1/file11.cpp:70: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file11.cpp:186: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file11.cpp:232: NOTE:  remember to check the boundary case here a block comment that opens here  and goes on for another line  before it closes 
@ROOT@/src/p1/file11.cpp:261: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file11.cpp:287: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file11.cpp:323: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file11.cpp:370: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file11.cpp:498: NOTE:  remember to check the boundary case here explains the next statement in a few plain words explains the next statement in a few plain words 
@ROOT@/src/p1/file11.cpp:524: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file3.h:2: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file3.h:10: // NOTE:  remember to check the boundary case here explains the next statement in a few plain words a block comment that opens here  and goes on for another line  before it closes 
@ROOT@/src/p1/file3.h:104: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file3.h:152: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file3.h:162: // NOTE:  remember to check the boundary case here a block comment that opens here  and goes on for another line  before it closes 
@ROOT@/src/p1/file3.h:200: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file3.h:237: // NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p1/file3.h:362: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file3.h:397: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file3.h:454: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file3.h:587: // NOTE:  remember to check the boundary case here trailing remark about units 
@ROOT@/src/p1/file3.h:628: // NOTE:  remember to check the boundary case here explains the next statement in a few plain words explains the next statement in a few plain words 
@ROOT@/src/p1/file3.h:689: // NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p1/file3.h:806: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file3.h:2: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file3.h:10: NOTE:  remember to check the boundary case here explains the next statement in a few plain words a block comment that opens here  and goes on for another line  before it closes 
@ROOT@/src/p1/file3.h:104: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file3.h:152: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file3.h:162: NOTE:  remember to check the boundary case here a block comment that opens here  and goes on for another line  before it closes 
@ROOT@/src/p1/file3.h:200: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file3.h:237: NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p1/file3.h:362: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file3.h:397: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file3.h:454: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file3.h:587: NOTE:  remember to check the boundary case here trailing remark about units 
@ROOT@/src/p1/file3.h:628: NOTE:  remember to check the boundary case here explains the next statement in a few plain words explains the next statement in a few plain words 
@ROOT@/src/p1/file3.h:689: NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p1/file3.h:806: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:61: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:164: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:202: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:212: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:216: // NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p1/file5.cpp:266: // NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p1/file5.cpp:340: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:408: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:423: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:484: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:644: // NOTE:  remember to check the boundary case here NOTE: remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:645: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:685: // NOTE:  remember to check the boundary case here NOTE: remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:686: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:61: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:164: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:202: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:212: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:216: NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p1/file5.cpp:266: NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p1/file5.cpp:340: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:408: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:423: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:484: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:644: NOTE:  remember to check the boundary case here NOTE: remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:645: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:685: NOTE:  remember to check the boundary case here NOTE: remember to check the boundary case here 
@ROOT@/src/p1/file5.cpp:686: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file7.cpp:34: // NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p1/file7.cpp:57: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file7.cpp:112: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file7.cpp:140: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file7.cpp:277: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file7.cpp:465: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file7.cpp:481: // NOTE:  remember to check the boundary case here a block comment that opens here  and goes on for another line  before it closes 
@ROOT@/src/p1/file7.cpp:503: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file7.cpp:508: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file7.cpp:620: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file7.cpp:647: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file7.cpp:34: NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p1/file7.cpp:57: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file7.cpp:112: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file7.cpp:140: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file7.cpp:277: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file7.cpp:465: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file7.cpp:481: NOTE:  remember to check the boundary case here a block comment that opens here  and goes on for another line  before it closes 
@ROOT@/src/p1/file7.cpp:503: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file7.cpp:508: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file7.cpp:620: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file7.cpp:647: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file9.h:25: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file9.h:56: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file9.h:83: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file9.h:175: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file9.h:240: // NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p1/file9.h:308: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file9.h:350: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file9.h:469: // NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file9.h:25: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file9.h:56: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file9.h:83: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file9.h:175: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file9.h:240: NOTE:  remember to check the boundary case here explains the next statement in a few plain words 
@ROOT@/src/p1/file9.h:308: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file9.h:350: NOTE:  remember to check the boundary case here 
@ROOT@/src/p1/file9.h:469: NOTE:  remember to check the boundary case here 
