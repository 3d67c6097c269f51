-- The municipal registration (CCM_NIT) is kept without punctuation and blanks:
-- the RPS batch writes its digits, and the municipality's return file names
-- them back in its header, which the return is checked against as stored. A
-- CCM typed as the municipality prints it ("1.234.567-8") sent its batches and
-- never had its returns read. The forms store it so from now on; the rows
-- already stored are brought to that form here. Letters stay, as the forms
-- keep them.

UPDATE Pessoas SET CCM_NIT = regexp_replace(CCM_NIT, '[^[:alnum:]]', '', 'g')
WHERE CCM_NIT ~ '[^[:alnum:]]';
