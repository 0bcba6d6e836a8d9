#!/usr/bin/env python3
# Writes everyday-library.json, the larger quality set of the search: a
# personal library of described files (notes, letters, forms, statements in
# plain text, Markdown, HTML, rich text and PDF) with their queries, and
# several hundred other files on the same everyday subjects that no query
# means. Each described file was written first and its queries after, from
# its text alone, the way its owner would ask for it: the words it holds, the
# same words misspelt, and descriptions (long and short) that share no word
# with it. Pictures of one colour each are found by their colour's word.
# The other files come from a fixed seed, so a run writes the same
# bytes every time:
#     python3 tests/search/data/everyday-library.py
# The split into a tuning half and a held-out half is fixed by a rule on the
# described file's name (see SearchQuality.h); no query says which half it is in.
import json
import os
import random
import re

# name, text, words, misspelling, description, short description ("" for none)
DESCRIBED = [
    # pets
    ("vet-reminder.txt", "Reminder from Riverside Veterinary: Misty is due for her annual vaccinations on 12 October. Please bring her vaccination card and keep her in a carrier. Appointment at 9:30 with Dr Patel.",
     "misty vaccinations appointment", "misty vacinations apointment", "when is the kitty booked for her jabs", "cat jabs"),
    ("puppy-training.md", "# Puppy training week 3\nSit and stay are solid now. Recall in the park still breaks down near other dogs. Use the clicker, small treats, sessions of five minutes. Next: loose lead walking and leave it.",
     "puppy recall clicker", "pupy recal cliker", "how we are teaching the young hound to come back when called", "teaching the pup"),
    ("fish-tank.txt", "Aquarium log. Water change of 25 percent on Saturday. Ammonia zero, nitrite zero, nitrate 20. The neon tetras look healthy, one guppy hides behind the filter. Clean the glass and trim the plants.",
     "aquarium nitrate tetras", "aquarim nitrat tettras", "keeping track of the chemistry for my little swimmers", "fishbowl upkeep"),
    ("rabbit-hutch.txt", "Rabbit hutch cleaning rota. Monday Ella, Wednesday Noah, Saturday Dad. Fresh hay every day, change the litter tray, check the water bottle is not blocked. Pellets: one egg cup each morning.",
     "rabbit hutch hay rota", "rabit hutsh hey", "who mucks out the bunny cage on which day", "bunny chores"),
    ("cat-insurance.pdf", "Pet insurance certificate. Policy holder: M. Okafor. Pet: Pepper, domestic shorthair, female, born 2019. Lifetime cover, vet fees up to 7,000 per year, excess 99. Monthly premium 18.40.",
     "pet insurance pepper premium", "pet insurence peper premum", "what I pay so the moggy's illnesses are paid for by someone else", "moggy health plan"),
    ("dog-walker.txt", "Dog walker. Sarah walks Bruno on Tuesdays and Thursdays, 12 to 1, 14 pounds a walk. Key in the lockbox, code 4471. He pulls towards squirrels. Pay her by bank transfer at the end of each month.",
     "dog walker bruno lockbox", "dog waker bruno lokbox", "the person who takes the pooch out at lunchtime and what she charges", "pooch outings"),
    ("hamster-food.txt", "Hamster diet. A tablespoon of seed mix daily, a little fresh cucumber or carrot, no citrus, no onion. Nibbles is a Syrian, so one hamster per cage. Chew sticks for the teeth. Weigh her each Sunday.",
     "hamster seed mix nibbles", "hamstr seed mixx niblles", "what the tiny rodent may and may not eat", ""),
    ("horse-farrier.txt", "Farrier visit for Duke, 4 June. Front shoes replaced, hinds trimmed. The left fore had a small crack, keep an eye on it. Next visit in six weeks. Paid 95 in cash. Call Tom at the yard to book.",
     "farrier duke shoes", "farier duke shoos", "the blacksmith came to do the pony's hooves", "hooves done"),
    ("parrot-words.txt", "Kiwi the parrot has learned new words this month: hello, good morning, and the sound of the microwave. She whistles the first bars of the radio jingle. Cover the cage at 8 so she sleeps.",
     "parrot kiwi whistles", "parot kiwwi wistles", "things our talking bird can say now", "bird talk"),
    ("lost-cat-poster.html", "<h1>Missing: Smudge</h1><p>Grey tabby, white paws, green collar with a bell. Last seen on Elm Road on Friday evening. Microchipped. Very friendly. If you see him please call 07700 900123. Reward.</p>",
     "missing smudge tabby elm road", "misssing smuge taby", "sign for the neighbourhood about our runaway kitty", "runaway kitty"),
    ("dog-food-order.txt", "Order confirmation 55120. Grain free adult dry food, salmon and sweet potato, 12 kg, 54.99. Dental chews, 28 pack, 11.50. Delivery on Wednesday between 8 and 12. Subscribe and save 5 percent.",
     "dry food salmon order", "dri food salmmon ordr", "kibble purchase for the pooch", "kibble bought"),
    ("tortoise-hibernation.md", "# Hibernation plan for Shelly\nStop feeding two weeks before. Bath daily to empty the gut. Weigh her: 640 g today. Fridge box at 5 degrees, check weight weekly, wake her if she loses more than 10 percent.",
     "hibernation shelly fridge", "hibernasion shely frige", "how the slow reptile sleeps through the winter months", "winter sleep of the reptile"),
    # family events
    ("grandma-90th.txt", "Grandma's 90th birthday lunch. Sunday 7 April at the Old Mill, table for 22, booked under Harris. Cake ordered from Lily's bakery: lemon sponge, no nuts. Uncle Pete gives the speech. Bring the photo album.",
     "grandma 90th birthday old mill", "granma 90th birtday", "party for nan turning ninety", "nan's big party"),
    ("christening.txt", "Christening of baby Rosa on 2 June at St Mary's, 11 o'clock. Godparents: Aunt Claire and Marcus. Reception afterwards in the church hall, sandwiches and tea. Dress code smart, white flowers.",
     "christening rosa godparents", "cristening rosa godparants", "the baptism of the little one in the parish", "baptism"),
    ("wedding-seating.html", "<h2>Seating plan</h2><p>Table 1: bride, groom, both sets of parents. Table 2: bridesmaids and ushers. Table 3: the Kowalski cousins. Keep Uncle Frank away from Table 5. Children's table by the garden door.</p>",
     "seating plan bridesmaids ushers", "seeting plan bridesmades", "who sits where at the marriage reception", "reception places"),
    ("family-reunion.md", "# Family reunion 2024\nCottage by the lake, 16 to 18 August, sleeps 14. Everybody brings one dish for the Saturday barbecue. Games: rounders, quiz, treasure hunt for the kids. Split the rent four ways, 180 each.",
     "family reunion cottage lake barbecue", "familly reunon cotage", "when all the relatives get together for a weekend in the countryside", "relatives weekend"),
    ("school-play.txt", "School play. Leo is the narrator in The Wind in the Willows, performance Thursday 6 pm in the main hall. Costume: brown trousers, waistcoat, a flat cap. Tickets two each, collect from the office.",
     "school play narrator costume", "scool play narator costum", "my son has a part on stage and needs an outfit", "kid on stage"),
    ("anniversary-dinner.txt", "Anniversary dinner for our 25th. Table booked at Marco's for 8 pm on Saturday, window seat. Silver is the traditional gift. Order flowers: white roses. Babysitter Chloe from 7 until midnight.",
     "anniversary dinner marco silver", "aniversary diner marcos", "the evening out to celebrate a quarter of a century married", "evening out for our wedding years"),
    ("baby-shower.html", "<p>Baby shower for Priya, Saturday 3 pm at Hannah's flat. Theme: woodland animals. Games: guess the bump, nappy cake. Gift list at the shop on the high street. Please keep it a surprise!</p>",
     "baby shower priya woodland", "baby showr priya woodlnd", "secret get-together for a mum-to-be", "mum-to-be party"),
    ("funeral-arrangements.txt", "Arrangements for Dad's funeral. Service at the crematorium on Tuesday at 2, then tea at the Red Lion. Readings by Sue and James. Hymns: Abide with Me and Jerusalem. Donations to the hospice instead of flowers.",
     "funeral crematorium hymns", "funral crematorum hims", "planning the farewell for my late father", "father's farewell"),
    ("graduation.txt", "Graduation ceremony for Amy, 19 July, 10:30 at the university great hall. Three guest tickets: Mum, Dad, Grandpa. Gown hire collected the day before. Lunch afterwards at the Italian on Castle Street.",
     "graduation ceremony gown tickets", "graduasion ceremoney gown", "our daughter finishing her degree and the day she gets her diploma", "degree day"),
    ("halloween-party.md", "# Halloween party\nPumpkin carving at 5, costume parade at 6, apple bobbing, spooky playlist. Twelve children confirmed. Buy face paint, glow sticks, fake cobwebs. Parents pick up at 8.",
     "halloween pumpkin costume parade", "haloween pumkin costum", "ghoulish evening for the little ones in late autumn", "trick or treat gathering"),
    ("new-year-plans.txt", "New Year's Eve at Jenny's. Bring fizz and the board games. The fireworks over the river at midnight, walk down at 11:40. Taxi booked home for 1 am. Resolutions this year: run a 10k, read twelve books.",
     "new year fireworks resolutions", "new yeer firewoks resolutons", "where we are seeing in January and what we promised ourselves", ""),
    # money
    ("council-tax.pdf", "Council tax bill 2024/25. Band C. Annual amount 1,854.32, payable in ten monthly instalments of 185.43 from 1 April. Single person discount not applied. Pay by direct debit to avoid reminders.",
     "council tax band instalments", "councel tax bnad instalmants", "what the local authority charges us for the house each year", "local levy"),
    ("mortgage-offer.pdf", "Mortgage offer. Loan amount 210,000 over 25 years. Fixed rate 4.39 percent for five years, then the lender's variable rate. Monthly repayment 1,155. Arrangement fee 999 added to the loan. Valid for six months.",
     "mortgage offer fixed rate", "morgage ofer fixd rate", "the bank's terms for borrowing to buy our home", "home borrowing terms"),
    ("budget-spreadsheet.html", "<table><tr><td>Rent</td><td>950</td></tr><tr><td>Groceries</td><td>320</td></tr><tr><td>Energy</td><td>140</td></tr><tr><td>Phone</td><td>25</td></tr><tr><td>Savings</td><td>300</td></tr></table><p>Monthly budget, left over 265.</p>",
     "monthly budget groceries rent", "monthy budjet grocerys", "how much we can spend on what every four weeks", "household spending"),
    ("pension-statement.pdf", "Annual pension statement. Fund value at 5 April: 48,230. Your contributions this year 3,600, employer contributions 2,400. Projected income at age 67: 4,100 a year. Review your investment choices online.",
     "pension statement fund value", "pention statment fund", "how much I have put aside for when I stop working", "retirement pot"),
    ("gas-bill.pdf", "Energy bill for March. Gas used 1,240 kWh, electricity 310 kWh. Standing charges 18.90. Total 142.75, to be paid by direct debit on 15 April. Your tariff ends in June; compare fixed tariffs now.",
     "energy bill gas electricity kwh", "enrgy bil gass electricty", "what the heating and power cost us as winter finished", "power costs"),
    ("loan-to-ben.txt", "Lent Ben 400 for the car repair on 3 March. He will pay back 100 a month from April. April paid. May paid. June still to come. No interest, just a handshake.",
     "lent ben car repair", "lent benn car repare", "money my friend owes me and how he is returning it", "who owes me"),
    ("savings-goals.md", "# Savings goals\nEmergency fund: 3 months of costs, 6,000, now at 4,200. Holiday fund: 1,500 by July. New laptop 900 by Christmas. Put 250 into the easy access account on payday.",
     "savings goals emergency fund", "savins goles emergancy", "what I am putting money away for this year", "putting money away"),
    ("bank-dispute.txt", "Letter to the bank disputing a charge of 79.99 from StreamMax on 14 May. I cancelled that subscription in March and have the confirmation email. Please refund the amount and block further payments.",
     "disputing charge streammax refund", "disputting charj streemax", "complaint to get my cash back for something I had already stopped", "getting my cash back"),
    ("payslip-june.pdf", "Payslip June. Gross pay 2,950.00. Income tax 382.20, national insurance 236.40, pension 147.50. Net pay 2,183.90 paid on 28 June. Tax code 1257L. Holiday remaining 12 days.",
     "payslip gross net pay", "payslp gros nett pay", "what I earned from my employer at the start of summer", "wages"),
    ("tax-return-notes.txt", "Self assessment notes. Rental income from the flat 7,800, letting agent fees 936, repairs 410. Freelance design income 5,300. Deadline 31 January, pay the balance and the first payment on account.",
     "self assessment rental income", "self asessment rentel incom", "sums to declare to the revenue about the lettings and side jobs", ""),
    ("crypto-note.txt", "Bought 0.05 bitcoin at 26,100 in October and 1.2 ether at 1,590. Keep the exchange records for capital gains. Seed phrase in the fire safe, not on the computer.",
     "bitcoin ether capital gains", "bitcon eather capitol gains", "my digital coins and where the recovery words are kept", "digital coins"),
    # health
    ("blood-test.pdf", "Blood test results. Haemoglobin 13.8, normal. Cholesterol 6.1, above the target of 5. Vitamin D low at 38, take a supplement of 1,000 units daily. Thyroid normal. Repeat the cholesterol test in three months.",
     "blood test cholesterol vitamin d", "blod test colesterol vitamen", "what the nurse found in the sample taken from my arm", "lab findings"),
    ("physio-exercises.md", "# Physio exercises for the knee\nStraight leg raises, 3 sets of 10. Wall squats, hold 20 seconds. Step-ups on the bottom stair. Ice for 15 minutes after. Avoid running until the swelling is down.",
     "physio knee leg raises squats", "fisio kne leg rases", "the movements I must do at home for my sore joint", "rehab moves"),
    ("dentist-letter.txt", "Dentist: check-up and scale and polish booked for 21 November at 4:15. Bring the form for the filling on the lower left molar. Cancel with 24 hours notice or a 25 charge applies.",
     "dentist check-up filling molar", "dentst chek up filing", "appointment to get my teeth looked at", "teeth"),
    ("allergy-card.txt", "Allergy card for Oscar. Allergic to peanuts and tree nuts: anaphylaxis. Carries two adrenaline pens, one in his school bag, one with the teacher. Hay fever in June: antihistamine at night.",
     "allergy peanuts adrenaline pens", "alergy peenuts adrenalin", "what my boy must never eat and the emergency injections he has on him", "boy's reactions"),
    ("running-plan.md", "# Couch to 5k\nWeek 1: run 60 seconds, walk 90 seconds, eight times. Week 4: run 5 minutes three times. Week 9: run 30 minutes. Three runs a week, rest days between. Good shoes matter more than speed.",
     "couch to 5k run walk", "couch to 5k runn wallk", "programme for a beginner to jog for half an hour", "jogging for beginners"),
    ("prescription.txt", "Repeat prescription: lisinopril 10 mg once a day, atorvastatin 20 mg at night. Order a week before running out, collect from the pharmacy on King Street. Blood pressure review in September.",
     "repeat prescription lisinopril", "repete perscription lisinipril", "the tablets for my heart I reorder regularly", "heart tablets"),
    ("sleep-diary.txt", "Sleep diary. Monday: bed at 11, awake at 3, up at 6:30. Tuesday: coffee after 4, slept badly. Wednesday: no screens after 10, slept through. Try the same bedtime every night and cut the afternoon coffee.",
     "sleep diary coffee bedtime", "slep diery cofee", "record of my restless evenings under the covers and what helps me drop off", "insomnia log"),
    ("eye-test.pdf", "Eye examination. Right eye -1.75, left eye -2.00, slight astigmatism in the left. Eye pressure normal. New glasses recommended for driving and screen work. Next examination in two years.",
     "eye examination astigmatism glasses", "eye examinaton astigmatizm glases", "results from the optician about my vision", "optician"),
    ("flu-jab.html", "<p>Your seasonal influenza vaccination is ready to book. Walk-in clinic at the surgery on Saturday mornings in October. Over 65s, pregnant women and carers are eligible free. Bring your NHS number.</p>",
     "influenza vaccination clinic surgery", "influensa vacination clinik", "winter shot against the sniffles at the doctor's", "winter shot"),
    ("meal-plan-diabetes.txt", "Meal plan for Mum after the diabetes diagnosis. Porridge with berries for breakfast, soup and wholemeal bread for lunch, fish with vegetables in the evening. Swap juice for water. Check glucose before meals.",
     "meal plan diabetes glucose", "meel plan diabetis glucos", "what my mother eats now that her blood sugar is a problem", "mother's sugar levels"),
    ("hospital-discharge.pdf", "Discharge summary. Admitted 2 March with appendicitis, laparoscopic appendectomy on 3 March, discharged 5 March. Keep the wounds dry for five days, no lifting for four weeks. Stitches out at the GP on day 10.",
     "discharge appendicitis appendectomy", "discharj apendicitis apendectomy", "sent home after they took out a bit of my gut", "after the operation"),
    # travel
    ("rome-itinerary.md", "# Rome, four days\nDay 1 Colosseum and Forum, tickets at 10. Day 2 Vatican Museums, Sistine Chapel, St Peter's. Day 3 Trastevere food tour. Day 4 Borghese Gallery, then the train to the airport at 4.",
     "rome colosseum vatican itinerary", "rom coloseum vatikan", "sightseeing plan for the Italian capital", "italy city break"),
    ("ferry-booking.pdf", "Ferry booking confirmed. Portsmouth to Caen, 22 July, departs 08:15. One car, two adults, two children, a four-berth cabin with window. Return 5 August from Caen at 16:30. Booking reference FX20931.",
     "ferry portsmouth caen cabin", "fery portsmoth caen cabbin", "crossing to France by boat with the vehicle in summer", "boat crossing"),
    ("camping-list.txt", "Camping checklist. Tent, pegs, mallet, sleeping bags, mats, head torches, stove and gas, matches, pans, water carrier, midge spray, waterproofs, first aid kit, toilet roll, bin bags.",
     "camping tent sleeping bags stove", "campng tennt sleping bags", "gear to pack for nights outdoors under canvas", "outdoor gear"),
    ("japan-rail.txt", "Japan Rail Pass, 14 days, ordinary class. Exchange the voucher at Narita airport. Reserve seats for the shinkansen to Kyoto and Hiroshima. Pocket wifi collected at the post office in terminal 1.",
     "japan rail pass shinkansen", "japn rail pas shinkanzen", "bullet train ticket for our trip to Tokyo and beyond", "bullet trains"),
    ("visa-application.pdf", "Visa application for the United States, ESTA. Passport number, travel dates 3 to 17 May, address of the first night: hotel in Boston. Approved, valid two years. Fee 21 dollars paid by card.",
     "esta visa application boston", "esta visaa aplication", "permission to enter America for our holiday", "entry permit"),
    ("travel-insurance.txt", "Annual travel insurance, Europe, family cover. Medical expenses up to 10 million, cancellation up to 5,000, baggage 1,500. Winter sports not included. Emergency line +44 20 7946 0991.",
     "travel insurance medical cancellation", "travle insurence medicle", "protection for when we are overseas and get sick", "overseas protection"),
    ("road-trip-scotland.md", "# Road trip to Scotland\nEdinburgh two nights, then Pitlochry, Inverness, the north coast 500 loop. Book the Skye bridge campsite. Fill up in Ullapool, few petrol stations after. Midges in July.",
     "road trip scotland edinburgh inverness", "rode trip scotlnd edinbrugh", "driving around the highlands", "highlands drive"),
    ("airport-parking.txt", "Airport parking, Gatwick south terminal, meet and greet. Drop off 5 September at 6:00, collect 12 September at 22:30. Car registration LK19 XYZ. Total 89. Call them 30 minutes before landing.",
     "airport parking gatwick meet greet", "airprt parkng gatwik", "leaving the vehicle while we fly away", "where to leave the vehicle when flying"),
    ("hotel-barcelona.html", "<p>Hotel Mirador, Barcelona. Double room with balcony, 4 nights from 10 October, breakfast included. Check-in from 3 pm. Free cancellation until 3 October. Tourist tax payable at the hotel.</p>",
     "hotel barcelona balcony breakfast", "hotell barcelonna balcny", "where we sleep on the Spanish city break", "spanish stay"),
    ("hiking-dolomites.txt", "Hiking in the Dolomites. Hut to hut on the Alta Via 1, eight days. Book the rifugios in advance, cash for the huts. Via ferrata kit for the last day. Start at Lago di Braies, finish in Belluno.",
     "hiking dolomites rifugios", "hikking dolomits refugios", "walking between mountain shelters in the Italian Alps", "alpine trek"),
    ("currency-notes.txt", "Travel money. Ordered 500 euros for collection at the post office, rate 1.14. Take the card with no foreign fees for everything else. Keep 50 in cash for taxis. Tell the bank about the trip.",
     "travel money euros rate", "travvel mony euroes", "coins and bills to spend on the continental getaway", "getaway spending"),
    # home repairs
    ("leaking-tap.txt", "Kitchen tap drips from the spout even when closed. The washer is probably worn. Turn off the water under the sink, undo the head with a spanner, replace the washer (size 1/2 inch). Plumber quote was 85.",
     "kitchen tap washer drips", "kitchn tapp washr drips", "fixing the faucet that will not stop dribbling", "dripping faucet"),
    ("roof-quote.pdf", "Quotation for roof repairs. Replace 30 broken slates, renew the lead flashing round the chimney, clear the gutters and fit a new downpipe. Scaffolding for three days. Total 2,340 including VAT.",
     "roof slates flashing chimney quote", "rooff slats flashng chimny", "the builder's price for mending the top of the house", "builder's price"),
    ("damp-bedroom.md", "# Damp in the back bedroom\nBlack mould on the outside wall behind the wardrobe. Open the window every morning, move the wardrobe 10 cm from the wall. Dehumidifier fills two litres a day. Ask the surveyor about the gutter.",
     "damp mould bedroom dehumidifier", "dammp mold bedrom", "wet patches and fungus in the room where we sleep", "fungus problem"),
    ("painting-hallway.txt", "Painting the hallway. Colour: Elephant's Breath, two coats, 5 litres. Skirting boards in satin white. Fill the cracks, sand, wipe down, masking tape round the switches. Saturday, start after breakfast.",
     "painting hallway skirting coats", "paintng halway skirtin", "redecorating the entrance corridor", "decorating the entrance"),
    ("boiler-manual-notes.txt", "Combi boiler: pressure should read between 1 and 1.5 bar when cold. If it drops, open the filling loop under the boiler until the needle reaches 1.2. Error code F22 means low pressure. Reset button on the right.",
     "combi boiler pressure filling loop", "combbi boilr presure", "how to top up the heating system when the gauge falls", "heating gauge"),
    ("fence-panels.txt", "Fence. Three panels blew down in the storm between us and number 14. Posts rotted at the base. Order 6 ft panels, concrete posts and gravel boards. Neighbour agreed to split the cost.",
     "fence panels posts storm", "fense pannels poasts", "replacing the garden boundary the wind knocked over", "garden boundary"),
    ("electrician-invoice.pdf", "Invoice 3381. Replaced the consumer unit with a new board with RCD protection, fitted two double sockets in the kitchen, tested all circuits. Certificate issued. Labour 420, parts 310, total 730.",
     "consumer unit sockets rcd invoice", "consumr unitt sokets", "bill from the sparky for the fuse box", "fuse box bill"),
    ("gutter-cleaning.txt", "Gutters: cleared the front and back in November, full of moss and leaves. The downpipe by the kitchen was blocked, flushed it with the hose. Fit leaf guards next year. Ladder borrowed from Jim.",
     "gutters moss downpipe", "guters mos downpip", "emptying the rain channels along the eaves", "rain channels"),
    ("bathroom-tiles.md", "# Bathroom renovation\nWall tiles white metro 10 x 20, floor grey slate effect. Grout: light grey. New shower screen and a thermostatic mixer. Tiler booked 14 to 18 March, 1,600 labour.",
     "bathroom tiles grout shower", "bathrom tils grout showr", "doing up the washroom with ceramic", "washroom makeover"),
    ("washing-machine.txt", "Washing machine will not drain, error E20. Cleaned the filter behind the little door at the bottom front, found a coin and a hair clip. Drain hose was kinked behind the unit. Works again.",
     "washing machine drain filter e20", "washng machin drane filtr", "the laundry appliance stuck full of water", "laundry appliance broken"),
    ("window-locks.txt", "Window locks. Fit keyed locks on the ground floor windows for the insurance. Six needed, plus spare keys kept on the hook in the utility room. The back door needs a five lever mortice lock.",
     "window locks keyed mortice", "windoe loks keyd mortise", "making the house harder to break into", "security at home"),
    ("smoke-alarms.txt", "Smoke alarms tested on the first of every month. Hallway, landing and kitchen heat alarm. Batteries changed in January. The landing one chirps when the battery is low. Carbon monoxide detector by the boiler.",
     "smoke alarms batteries carbon monoxide", "smok alarmss bateries", "the beeping devices that warn us of a fire", "fire warning devices"),
    # work
    ("quarterly-review.pdf", "Quarterly business review, Q2. Revenue 1.2 million, up 8 percent on Q1. Churn fell to 3.1 percent. Two enterprise customers signed. Hiring freeze lifted for engineering. Next review in October.",
     "quarterly review revenue churn", "quartrly revew revenu", "how the company did in spring in numbers", "company results"),
    ("onboarding-checklist.md", "# Onboarding checklist\nLaptop and badge on day one. Accounts: email, chat, the ticket tracker. Meet the buddy, read the handbook. First week: shadow support calls. Thirty day check-in with the manager.",
     "onboarding checklist laptop badge buddy", "onbording cheklist laptp", "what a newcomer to the team does at the start", "newcomer start"),
    ("meeting-notes-budget.txt", "Meeting notes, marketing budget. Attendees: Kim, Raj, Laura. Agreed to cut print ads by half and move the money to video. Raj drafts the plan by Friday. Laura checks the agency contract.",
     "meeting notes marketing budget print ads", "meting notes marketting budjet", "what we decided about where the advertising cash goes", "advertising cash"),
    ("resignation-letter.txt", "Dear Mr Evans, please accept this letter as formal notice of my resignation from the post of senior analyst. My last day will be 30 September. Thank you for the support and the opportunities.",
     "resignation letter notice analyst", "resignaton leter notis", "telling my boss I am leaving the company", "quitting"),
    ("performance-review.txt", "Annual performance review. Strengths: clear communication, reliable delivery. Areas to develop: delegation and planning further ahead. Rating: exceeds expectations. Goal for next year: lead the migration project.",
     "performance review strengths delegation", "performnce revue strenghts", "my yearly appraisal from the manager", "yearly appraisal"),
    ("conference-talk.md", "# Talk proposal\nTitle: Lessons from moving a monolith to services. Thirty minutes, intermediate audience. Outline: why we split, what broke, how we test, what we would do again. Submitted to the spring developer conference.",
     "talk proposal monolith services conference", "tallk proposl monolth", "the presentation I pitched for an industry event", "pitched presentation"),
    ("expense-claim.html", "<p>Expense claim, client visit to Leeds. Train 84.50, hotel one night 119, dinner with the client 62.30, taxi 14. Total 279.80. Receipts attached. Approve by the end of the month.</p>",
     "expense claim train hotel receipts", "expens claime trian hotell", "getting reimbursed for the business trip up north", "reimbursement"),
    ("job-offer.pdf", "Offer of employment. Position: product designer. Start date 1 March. Salary 52,000 a year, 25 days of holiday, hybrid working three days in the office. Six month probation. Please sign and return.",
     "offer employment product designer salary", "ofer employmnt produkt designr", "the new company wants me and here are their terms", "terms of the new role"),
    ("server-outage.txt", "Incident report. The payment service was down from 02:10 to 03:05 after a certificate expired. Customers could not check out. Fixed by renewing the certificate. Action: alert 30 days before any certificate expires.",
     "incident payment certificate expired", "incidnt paymnt certifcate", "write-up of the night the checkout stopped working", "checkout broke"),
    ("rota-shifts.txt", "Shift rota for the cafe, week 12. Early 7 to 3: Dan, Mia, Ola. Late 11 to 7: Sam, Ivy. Saturday double staff for the market. Swaps only with the manager's approval.",
     "shift rota cafe early late", "shif rotta cafee", "who works which hours at the coffee shop", "coffee shop hours"),
    ("client-proposal.pdf", "Proposal for Greenleaf Ltd. Redesign of the website in three phases: research, design, build. Twelve weeks. Fixed price 18,500, paid in three parts. Includes two rounds of changes and training for their staff.",
     "proposal greenleaf website redesign", "proposel greenlef websit", "the pitch we sent to a customer for their online pages", "pitch to customer"),
    ("training-course.txt", "First aid at work course, two days, 14 and 15 May. Covers CPR, the defibrillator, burns, choking and bleeding. Certificate valid three years. Wear comfortable clothes. Lunch provided.",
     "first aid course cpr defibrillator", "frist aid corse cpr", "the workplace lessons on saving someone's life", "life saving lessons"),
    # hobbies
    ("sourdough-starter.md", "# Sourdough starter\nFeed daily with 50 g flour and 50 g water, discard half first. Bubbly and doubled in 6 hours means ready. Bake: 500 g strong flour, 350 g water, 100 g starter, 10 g salt, long cold proof.",
     "sourdough starter flour feed", "sourdogh startr flor", "keeping the wild yeast alive for my loaves", "bread culture"),
    ("knitting-pattern.txt", "Knitting pattern: chunky scarf. Cast on 30 stitches with 10 mm needles. Rib of knit two purl two for the whole length. Three balls of wool, about 160 cm long. Fringe at both ends.",
     "knitting chunky scarf stitches", "kniting chunki scarff", "how to make a warm neck wrap with yarn", "yarn craft"),
    ("chess-club.txt", "Chess club, Thursday nights at the library. Rapid tournament in March, 15 minutes a game. My rating 1480. Study the Sicilian, practise endgames with rook and pawn. Subs 5 a month.",
     "chess club tournament sicilian", "chesss clubb tournamnet", "the evenings where I play kings and queens", "kings and queens evenings"),
    ("photography-settings.md", "# Night photography\nTripod, manual focus on infinity, aperture f/2.8, ISO 3200, shutter 20 seconds for the stars. Shoot raw. Use the two second timer so the camera does not shake. New moon, away from street lights.",
     "night photography tripod aperture iso", "nite photografy tripd", "how to take pictures of the sky after dark", "starry sky pictures"),
    ("guitar-practice.txt", "Guitar practice. Barre chords F and B minor, slowly. Strum pattern down down up up down up. Learn the riff of the song from the film. Fingertips sore, that is normal. Ten minutes every day beats an hour on Sunday.",
     "guitar barre chords strum", "gitar bar cords strumm", "teaching myself my six string", "six string"),
    ("allotment-diary.txt", "Allotment diary. Dug the potato bed, planted first earlies. Covered the brassicas with netting against pigeons. Rhubarb coming up. Water butt full. Committee meeting about the shared shed next week.",
     "allotment potato brassicas rhubarb", "alotment potatoe brasicas", "what I did on my vegetable plot this spring", "veg plot"),
    ("birdwatching-log.txt", "Bird log, reservoir walk. Great crested grebe pair, a kingfisher by the outflow, twenty tufted ducks, a buzzard over the woods, long-tailed tits in the hedge. First swallows of the year.",
     "bird log grebe kingfisher buzzard", "brid log grebb kingfishr", "species spotted on my stroll by the water", "spotted species"),
    ("model-railway.md", "# Model railway\nOO gauge layout 8 by 4 feet in the loft. Double oval with a branch line and a station. Digital control for the locomotives. Next: ballast the track, build the signal box, add a tunnel.",
     "model railway oo gauge layout", "modle railwy oo gage", "the miniature trains in the attic", "miniature trains"),
    ("book-club.txt", "Book club, next meeting on the 9th at Farah's. We are reading The Remains of the Day. Questions: was Stevens loyal or blind, what does the ending mean. Bring a snack. After that, the choice is Tom's.",
     "book club remains of the day", "bok clubb remanes", "the literary group and the novel we discuss this month", "literary group"),
    ("pottery-class.txt", "Pottery class, wheel throwing, Tuesdays 7 to 9. Centre the clay, open, pull the walls up three times. My bowls keep collapsing: too much water. Glaze firing next week, pick celadon.",
     "pottery wheel clay glaze", "potery wheal clai glaise", "my evening lessons shaping vessels out of earth", "shaping vessels"),
    ("cycling-route.txt", "Sunday cycling route. 62 km loop from home over the downs, two climbs, cafe stop in Alfriston. Pump the tyres, bring two inner tubes and a multitool. Back before the rain at 2.",
     "cycling route loop climbs", "cycing rout lopp", "weekend bike ride across the hills and where to pause for cake", "weekend bike ride"),
    ("crossword-tips.txt", "Cryptic crossword tips. Every clue has a definition at one end. Anagram signals: broken, mixed, wild. Hidden words: in, some, part of. Start with the short words and the ones with a question mark last.",
     "cryptic crossword clue anagram", "criptic crosword clew", "how to solve the puzzle with riddles in the newspaper", "newspaper puzzle"),
    ("fishing-trip.txt", "Fishing trip to the lake. Licence renewed online. Float rod, size 14 hooks, maggots and sweetcorn. Early start, the carp feed at dawn. Keep net, unhooking mat. Catch and release only.",
     "fishing carp float rod maggots", "fising carpe flote rod", "angling at first light", "angling"),
    ("recipe-curry.txt", "Chicken curry. Fry onions slowly, add garlic, ginger, cumin, turmeric and garam masala. Brown the chicken thighs, add chopped tomatoes and coconut milk, simmer 40 minutes. Coriander on top, rice on the side.",
     "chicken curry coconut turmeric", "chiken cury cocnut", "spicy dish with poultry I cook on Friday nights", "spicy poultry dish"),
    ("woodwork-shelf.md", "# Oak shelf\nBoard 90 cm by 20 cm, 2 cm thick. Sand to 240 grit, two coats of Danish oil. Hidden brackets, drill into the wall with 8 mm plugs. Check level before the last screw.",
     "oak shelf danish oil brackets", "oke shelff danesh oyl", "the timber ledge I am making", "timber ledge"),
]

# Unrelated queries: about nothing in the library.
UNRELATED = [
    "volcano eruption in iceland", "quantum computing qubits", "medieval siege warfare", "how to compile the linux kernel",
    "formula one pit stop strategy", "deep sea anglerfish", "origami crane instructions", "ancient egyptian hieroglyphs",
    "saxophone reed strength", "mars rover landing site", "opera tickets in vienna", "cricket batting averages",
]

# Other files: short notes and forms on the same subjects, built from parts
# so that many share words and subjects with the described files.
# Pictures as a camera names them (no word in the name), each one colour
# filling the frame, with the queries that mean them: the colour word alone
# (many of the files above use colour words in passing) and the colour with
# a kind word. Written as PNG by the measurement; the text is the colour.
PICTURES = [
    ("IMG_3041.png", "#D42020", "red", "red photo"),
    ("IMG_3042.png", "#20A040", "green", "green picture"),
    ("IMG_3043.png", "#2050D0", "blue", "blue image"),
    ("IMG_3044.png", "#E8C818", "yellow", "yellow photo"),
    ("IMG_3045.png", "#8040C0", "purple", "purple picture"),
    ("IMG_3046.png", "#F08010", "orange", "orange photo"),
    ("IMG_3047.png", "#E060A0", "pink", "pink image"),
    ("IMG_3048.png", "#20B8C8", "cyan", "cyan photo"),
]

SUBJECTS = {
    "pets": ["the cat", "the dog", "the budgie", "the goldfish", "the guinea pigs", "next door's puppy"],
    "family": ["Aunt May", "the cousins", "Grandpa", "the twins", "my sister", "the in-laws"],
    "money": ["the credit card", "the joint account", "the car loan", "the phone contract", "the ISA", "the overdraft"],
    "health": ["my back", "the headaches", "the gym plan", "the hay fever", "the vitamins", "the ankle"],
    "travel": ["the Lisbon trip", "the train to Paris", "the cottage in Wales", "the flight to Dublin", "the cruise", "the ski week"],
    "home": ["the loft", "the boiler", "the garden shed", "the kitchen drawers", "the front door", "the patio"],
    "work": ["the project plan", "the client call", "the team lunch", "the sprint review", "the audit", "the office move"],
    "hobbies": ["the choir", "the pub quiz", "the football team", "the drawing class", "the jigsaw", "the film club"],
}
VERBS = ["Remember to sort out", "Call about", "Notes on", "Ask Sam about", "Check", "Write down the plan for", "Update on", "Questions about"]
DETAILS = [
    "before the end of the month", "on Tuesday after work", "when the letter arrives", "by the weekend",
    "after the holidays", "once the money comes in", "next time we are in town", "before it gets worse",
]
EXTRAS = [
    "Costs about {n}.", "Reference number {n}.", "Took {n} minutes last time.", "Call back on extension {n}.",
    "Budget {n} at most.", "Room {n}.", "Order number {n}.", "Page {n} of the folder.",
]
FORMATS = ["txt", "txt", "txt", "md", "html", "rtf", "pdf"]


def other_files(rng):
    files = []
    for topic, subjects in SUBJECTS.items():
        for k in range(30):
            subject = rng.choice(subjects)
            lines = [f"{rng.choice(VERBS)} {subject} {rng.choice(DETAILS)}."]
            for _ in range(rng.randint(1, 3)):
                other = rng.choice(subjects)
                lines.append(f"{rng.choice(VERBS)} {other} {rng.choice(DETAILS)}.")
            lines.append(rng.choice(EXTRAS).format(n=rng.randint(10, 9999)))
            extension = rng.choice(FORMATS)
            name = rng.choice([f"{topic}-note-{k + 1}", f"notes {k + 1} {topic}", f"scan_{rng.randint(1000, 9999)}",
                               f"Document{rng.randint(1, 99)}-{topic}", f"{topic}_{k + 1:02d}"])
            files.append({"name": f"{name}.{extension}", "text": " ".join(lines)})
    return files


STOP = set("a an the of to in on for and or my our we i me us is are be at by it its with from what when who how where "
           "which this that do did does his her he she they their them up out so as not no all each every one two "
           "after before about there here can may must need get gets got now this year day days week".split())


def stems(text):
    words = re.findall(r"[a-z0-9']+", re.sub(r"<[^>]+>", " ", text.lower()))
    result = set()
    for word in words:
        word = word.strip("'")
        for suffix in ("'s", "ies", "es", "s", "ing", "ed"):
            if word.endswith(suffix) and len(word) - len(suffix) >= 3:
                word = word[: -len(suffix)]
                break
        result.add(word)
    return result - STOP


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    documents, queries, problems = [], [], []
    names = set()
    for name, text, words, misspelling, description, short in DESCRIBED:
        assert name not in names, name
        names.add(name)
        documents.append({"name": name, "text": text})
        queries.append({"text": words, "document": name, "kind": "words"})
        queries.append({"text": misspelling, "document": name, "kind": "misspelling"})
        file_words = stems(text) | stems(name.rsplit(".", 1)[0].replace("-", " "))
        for kind, query in (("description", description), ("description", short)):
            if not query:
                continue
            shared = stems(query) & file_words
            if shared:
                problems.append(f"{name}: \"{query}\" shares {sorted(shared)}")
            queries.append({"text": query, "document": name, "kind": kind})
    for name, colour, word, with_kind in PICTURES:
        assert name not in names, name
        names.add(name)
        documents.append({"name": name, "text": colour})
        for query in (word, with_kind):
            queries.append({"text": query, "document": name, "kind": "picture"})
    rng = random.Random(88)
    for other in other_files(rng):
        if other["name"] in names:
            continue
        names.add(other["name"])
        documents.append(other)
    for text in UNRELATED:
        queries.append({"text": text, "kind": "unrelated"})
    for problem in problems:
        print(problem)
    with open(os.path.join(here, "everyday-library.json"), "w", encoding="utf-8") as out:
        json.dump({"about": "A personal library of everyday files for the search's quality set, written by "
                            "everyday-library.py: described files with the queries that mean them (words, "
                            "misspellings, descriptions sharing no word with the file; pictures by their colour), other files on the same "
                            "subjects, and unrelated queries. A file's name ending says how it is written.",
                   "documents": documents, "queries": queries}, out, indent=1, ensure_ascii=False)
        out.write("\n")
    print(f"{len(documents)} files, {len(queries)} queries, {len(problems)} descriptions sharing a word")


main()
