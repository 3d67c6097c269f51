-- The print layouts: how the page head and foot of the printed documents
-- look. A layout (Vemo_Impressao, of provider company 1) has a header and a
-- footer band and names seven items (Vemo_Formatacao): logo, report title,
-- company name, address, contact line, date and time, page number. The fonts
-- offered are the rows of Vemo_Fontes.
--
-- Sizes and positions are report pixels (1/96 inch): an A4 page is 794 x
-- 1123, its printable width with 10 mm margins 718. Item flags (Exibe, the
-- font styles) store 0 for yes; of the layout's own flags the header, footer
-- and address ones store 0 for yes and the contact ones (Exibe_Fone1,
-- Exibe_Fone2, Exibe_Email, Exibe_Site) 1 for yes. Colours are six
-- hexadecimal digits, red, green, blue.
--
-- Layouts 1, 2 and 3 come with the system: 1 for the medical record and the
-- clinical forms, 2 for the physical examination, 3 for the ASO, the slips,
-- the prescription and the orders. Their items are numbered 1 logo, 2 title,
-- 3 company name, 4 address, 5 contact, 6 date and time, 7 page number.

CREATE TABLE IF NOT EXISTS Vemo_Fontes (
    ID_Fonte smallint NOT NULL,
    Descricao varchar(50) NOT NULL,
    CONSTRAINT PK_Vemo_Fontes PRIMARY KEY (ID_Fonte)
);

CREATE TABLE IF NOT EXISTS Vemo_Impressao (
    ID_Empresa integer NOT NULL,
    ID_Impressao smallint NOT NULL,
    Descricao varchar(50),
    Largura_Pagina smallint,
    Altura_Pagina smallint,
    Exibe_Cabecalho smallint NOT NULL DEFAULT 0,
    Largura_Cabecalho smallint,
    Altura_Cabecalho smallint,
    Exibe_Rodape smallint NOT NULL DEFAULT 0,
    Largura_Rodape smallint,
    Altura_Rodape smallint,
    ID_ForLogo smallint,
    ID_ForTitulo smallint,
    ID_ForEmpresa smallint,
    ID_ForEndereco smallint,
    ID_ForContato smallint,
    ID_ForData smallint,
    ID_ForNroPag smallint,
    Exibe_Bairro smallint NOT NULL DEFAULT 0,
    Exibe_Complemento smallint NOT NULL DEFAULT 0,
    Exibe_Cidade smallint NOT NULL DEFAULT 0,
    Exibe_UF smallint NOT NULL DEFAULT 0,
    Exibe_CEP smallint NOT NULL DEFAULT 0,
    Exibe_Fone1 smallint NOT NULL DEFAULT 1,
    Exibe_Fone2 smallint NOT NULL DEFAULT 1,
    Exibe_Email smallint NOT NULL DEFAULT 1,
    Exibe_Site smallint NOT NULL DEFAULT 1,
    Status smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_Vemo_Impressao PRIMARY KEY (ID_Empresa, ID_Impressao)
);

CREATE TABLE IF NOT EXISTS Vemo_Formatacao (
    ID_Impressao smallint NOT NULL,
    ID_Formatacao smallint NOT NULL,
    Exibe smallint NOT NULL DEFAULT 0,
    Alinhamento smallint NOT NULL DEFAULT 0,
    Posicao_Vertical smallint NOT NULL DEFAULT 0,
    Posicao_Horizontal smallint NOT NULL DEFAULT 0,
    Largura smallint NOT NULL DEFAULT 0,
    Altura smallint NOT NULL DEFAULT 0,
    ID_Fonte smallint,
    Fonte_Tamanho smallint,
    Fonte_Cor varchar(6),
    Fonte_Negrito smallint NOT NULL DEFAULT 1,
    Fonte_Italico smallint NOT NULL DEFAULT 1,
    Fonte_Sublinhado smallint NOT NULL DEFAULT 1,
    Posicao smallint NOT NULL DEFAULT 0,
    Formato smallint NOT NULL DEFAULT 0,
    Descricao varchar(50),
    CONSTRAINT PK_Vemo_Formatacao PRIMARY KEY (ID_Impressao, ID_Formatacao),
    CONSTRAINT CK_Vemo_Formatacao_Cor CHECK (Fonte_Cor IS NULL OR Fonte_Cor ~ '^[0-9A-Fa-f]{6}$')
);

-- The partners' logo flag, read by the letterhead of a partner clinic (the
-- client data of the partner; 0: a logo is stored).
ALTER TABLE Cli_AD ADD COLUMN IF NOT EXISTS Logotipop smallint DEFAULT 1;

INSERT INTO Vemo_Fontes (ID_Fonte, Descricao) VALUES
    (1, 'Arial'),
    (2, 'Courier New'),
    (3, 'Tahoma'),
    (4, 'Times New Roman'),
    (5, 'Verdana')
ON CONFLICT (ID_Fonte) DO NOTHING;

INSERT INTO Vemo_Impressao (ID_Empresa, ID_Impressao, Descricao, Largura_Pagina, Altura_Pagina,
    Exibe_Cabecalho, Largura_Cabecalho, Altura_Cabecalho, Exibe_Rodape, Largura_Rodape, Altura_Rodape,
    ID_ForLogo, ID_ForTitulo, ID_ForEmpresa, ID_ForEndereco, ID_ForContato, ID_ForData, ID_ForNroPag,
    Exibe_Bairro, Exibe_Complemento, Exibe_Cidade, Exibe_UF, Exibe_CEP,
    Exibe_Fone1, Exibe_Fone2, Exibe_Email, Exibe_Site, Status) VALUES
    (1, 1, 'Prontuário e Fichas Clínicas', 794, 1123, 0, 718, 100, 0, 718, 32, 1, 2, 3, 4, 5, 6, 7,
     0, 0, 0, 0, 0, 1, 1, 1, 1, 0),
    (1, 2, 'Exame Físico', 794, 1123, 0, 718, 100, 0, 718, 32, 1, 2, 3, 4, 5, 6, 7,
     0, 0, 0, 0, 0, 1, 1, 1, 1, 0),
    (1, 3, 'ASO, Guias, Receituário e Pedidos', 794, 1123, 0, 718, 100, 0, 718, 32, 1, 2, 3, 4, 5, 6, 7,
     0, 0, 0, 0, 0, 1, 1, 1, 1, 0)
ON CONFLICT (ID_Empresa, ID_Impressao) DO NOTHING;

-- The same seven items in each layout: logo 127 x 83 at the top left, the
-- title kept off (the documents print their own), the company name in
-- Times New Roman 16 bold grey, the address in 10 and the contact line in 8,
-- all centred; date and time in the header, the page number in the footer.
INSERT INTO Vemo_Formatacao (ID_Impressao, ID_Formatacao, Exibe, Alinhamento, Posicao_Vertical,
    Posicao_Horizontal, Largura, Altura, ID_Fonte, Fonte_Tamanho, Fonte_Cor, Fonte_Negrito, Fonte_Italico,
    Fonte_Sublinhado, Posicao, Formato, Descricao)
SELECT l.ID_Impressao, i.ID_Formatacao, i.Exibe, i.Alinhamento, i.Posicao_Vertical, i.Posicao_Horizontal,
       i.Largura, i.Altura, i.ID_Fonte, i.Fonte_Tamanho, i.Fonte_Cor, i.Fonte_Negrito, i.Fonte_Italico,
       i.Fonte_Sublinhado, i.Posicao, i.Formato,
       CASE WHEN i.ID_Formatacao = 7 THEN l.Texto_Pagina END
FROM (VALUES (1, 'Pág. '), (2, 'Pág. '), (3, 'Página ')) AS l (ID_Impressao, Texto_Pagina)
CROSS JOIN (VALUES
    (1, 0, 0, 0, 0, 127, 83, 1, 8, '000000', 1, 1, 1, 0, 0),
    (2, 1, 1, 84, 0, 718, 16, 1, 12, '000000', 0, 1, 1, 0, 0),
    (3, 0, 1, 0, 0, 0, 0, 4, 16, '6F6F6F', 0, 1, 1, 0, 0),
    (4, 0, 1, 0, 0, 0, 0, 4, 10, '6F6F6F', 1, 1, 1, 0, 0),
    (5, 0, 1, 0, 0, 0, 0, 4, 8, '6F6F6F', 1, 1, 1, 0, 0),
    (6, 0, 0, 0, 0, 0, 0, 1, 8, '000000', 1, 1, 1, 0, 0),
    (7, 0, 2, 0, 0, 0, 0, 1, 8, '000000', 1, 1, 1, 1, 0)
) AS i (ID_Formatacao, Exibe, Alinhamento, Posicao_Vertical, Posicao_Horizontal, Largura, Altura, ID_Fonte,
        Fonte_Tamanho, Fonte_Cor, Fonte_Negrito, Fonte_Italico, Fonte_Sublinhado, Posicao, Formato)
ON CONFLICT (ID_Impressao, ID_Formatacao) DO NOTHING;
