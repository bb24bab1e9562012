! Reads a patch file record by record the way a panel code takes it and
! prints what it read, so that the tests can compare it with what they
! wrote. Usage:
!   patch_reader FILE 2          the namelist form: records read with
!                                namelist input, rows list-directed
!   patch_reader FILE 19 W D     the card form: every card read with the
!                                FORMAT of its layout, rows in fields W.D
!   patch_reader FILE 19 W D N   the same, and after N patches the wake
!                                group: the wake header card, one wake-patch
!                                card and one section card, then the end
!   patch_reader -s FILE FORM .. section records only (a wake file): no
!                                patch record or name line; the sections
!                                are read as one patch up to TNODS 5
! Output, one item a line:
!   PATCH irev idpat kass ipatsym   (ipatsym -1 in the card form)
!   WAKE                            (in place of PATCH and NAME with -s)
!   NAME text
!   SECT tnods tnps tints
!   PATCH2 ityp tnods tnps tints    (a patch of the panel code's own making,
!                                   which has no sections: the skeleton's tip)
!   PT x y z
!   NODE tnode
!   LAST                            (after a section with TNODS 5)
!   WAKE1 idwak iflxw itrftz intrw  (the wake group of the card form)
!   WNAME text
!   WAKE2 the nine integers of the wake-patch card
!   WSECT stx sty stz scale alf theta inmode tnods tnps tints
!   END patch-count
! A file the reader cannot take ends the output with "ERROR what" and the
! exit status 1.
program patch_reader
  implicit none
  character(len=1024) :: path, arg, line, msg, name
  character(len=40) :: rowfmt
  integer :: form, width, decimals, u, ios, npatch, wakeafter, base
  integer :: idwak, iflxw, itrftz, intrw, w2(9)
  real(8) :: w2r
  integer :: irev, idpat, make, kcomp, kass, ipatsym, ipatcop
  integer :: inmode, tnods, tnps, tints, tnode, tnpc, tintc, ityp, skip
  real(8) :: stx, sty, stz, scale, alf, theta, x, y, z
  logical :: last, sectonly
  namelist /patch1/ irev, idpat, make, kcomp, kass, ipatsym, ipatcop
  namelist /sect1/ stx, sty, stz, scale, alf, theta, inmode, tnods, tnps, tints
  namelist /bpnode/ tnode, tnpc, tintc
  namelist /patch2/ ityp, tnods, tnps, tints

  call get_command_argument(1, arg)
  sectonly = trim(arg) == '-s'
  base = 0
  if (sectonly) base = 1
  if (command_argument_count() < 2 + base) call fail('usage: patch_reader [-s] FILE FORM [WIDTH DECIMALS]')
  call get_command_argument(1 + base, path)
  call get_command_argument(2 + base, arg)
  read (arg, *, iostat=ios) form
  if (ios /= 0 .or. (form /= 2 .and. form /= 19)) call fail('form must be 2 or 19')
  width = 10
  decimals = 4
  if (form == 19) then
    if (command_argument_count() < 4 + base) call fail('the card form needs WIDTH and DECIMALS')
    call get_command_argument(3 + base, arg)
    read (arg, *, iostat=ios) width
    if (ios /= 0) call fail('bad WIDTH')
    call get_command_argument(4 + base, arg)
    read (arg, *, iostat=ios) decimals
    if (ios /= 0) call fail('bad DECIMALS')
    write (rowfmt, '(A,I0,A,I0,A)') '(3F', width, '.', decimals, ')'
  end if
  wakeafter = -1
  if (form == 19 .and. command_argument_count() >= 5 + base) then
    call get_command_argument(5 + base, arg)
    read (arg, *, iostat=ios) wakeafter
    if (ios /= 0) call fail('bad N')
  end if

  open (newunit=u, file=trim(path), status='old', action='read', iostat=ios)
  if (ios /= 0) call fail('cannot open '//trim(path))

  npatch = 0
  last = .false.
  patches: do
    if (npatch == wakeafter) then
      call read_wake()
      exit patches
    end if
    ! Blank lines stand between patches.
    do
      read (u, '(A)', iostat=ios) line
      if (ios /= 0) exit patches
      if (len_trim(line) > 0) exit
    end do
    npatch = npatch + 1
    if (sectonly) then
      ! The line read is the first section record.
      backspace (u)
      write (*, '(A)') 'WAKE'
    else if (form == 2) then
      if (line(1:8) /= ' &PATCH1') call fail('expected &PATCH1, found: '//trim(line))
      backspace (u)
      irev = -999; idpat = -999; make = -999; kcomp = -999; kass = -999; ipatsym = -999; ipatcop = -999
      read (u, nml=patch1, iostat=ios, iomsg=msg)
      if (ios /= 0) call fail('&PATCH1: '//trim(msg))
      if (irev == -999 .or. idpat == -999 .or. kass == -999 .or. ipatsym == -999) &
        call fail('&PATCH1 without IREV, IDPAT, KASS or IPATSYM')
      read (u, '(A)', iostat=ios) name
      if (ios /= 0) call fail('no name line after &PATCH1')
    else
      read (line, '(I3,I2,3I5,A)', iostat=ios, iomsg=msg) irev, idpat, make, kcomp, kass, name
      if (ios /= 0) call fail('patch card: '//trim(msg)//': '//trim(line))
      ipatsym = -1
    end if
    if (.not. sectonly) then
      write (*, '(A,4(1X,I0))') 'PATCH', irev, idpat, kass, ipatsym
      write (*, '(A)') 'NAME '//trim(name)
    end if

    ! A patch record of its own kind instead of sections: the panel code
    ! makes the patch (the tip of a skeleton wing).
    read (u, '(A)', iostat=ios) line
    if (ios /= 0) call fail('file ends before a section of the patch')
    backspace (u)
    if ((form == 2 .and. line(1:8) == ' &PATCH2') .or. &
        (form == 19 .and. len_trim(line) > 0 .and. len_trim(line) <= 20)) then
      ityp = -999; tnods = -999; tnps = -999; tints = -999
      if (form == 2) then
        read (u, nml=patch2, iostat=ios, iomsg=msg)
      else
        read (u, '(I3,I2,3I5)', iostat=ios, iomsg=msg) skip, ityp, tnods, tnps, tints
      end if
      if (ios /= 0) call fail('patch2 record: '//trim(msg))
      write (*, '(A,4(1X,I0))') 'PATCH2', ityp, tnods, tnps, tints
      cycle patches
    end if

    sections: do
      read (u, '(A)', iostat=ios) line
      if (ios /= 0) call fail('file ends before a section of the patch')
      if (form == 2) then
        if (line(1:7) /= ' &SECT1') call fail('expected &SECT1, found: '//trim(line))
        backspace (u)
        inmode = -999; tnods = -999; tnps = 0; tints = 0
        read (u, nml=sect1, iostat=ios, iomsg=msg)
        if (ios /= 0) call fail('&SECT1: '//trim(msg))
      else
        read (line, '(6F10.4,4I5)', iostat=ios, iomsg=msg) stx, sty, stz, scale, alf, theta, inmode, tnods, tnps, tints
        if (ios /= 0) call fail('section card: '//trim(msg)//': '//trim(line))
      end if
      if (inmode /= 4) call fail('section not of INMODE 4')
      write (*, '(A,3(1X,I0))') 'SECT', tnods, tnps, tints

      rows: do
        read (u, '(A)', iostat=ios) line
        if (ios /= 0) call fail('file ends inside a section')
        if (form == 2 .and. line(2:2) == '&') then
          if (line(1:8) /= ' &BPNODE') call fail('expected &BPNODE, found: '//trim(line))
          backspace (u)
          tnode = -999
          read (u, nml=bpnode, iostat=ios, iomsg=msg)
          if (ios /= 0) call fail('&BPNODE: '//trim(msg))
        else if (form == 19 .and. len_trim(line) > 30 .and. len_trim(line(1:30)) == 0) then
          read (line, '(30X,3I5)', iostat=ios, iomsg=msg) tnode, tnpc, tintc
          if (ios /= 0) call fail('node card: '//trim(msg)//': '//trim(line))
        else
          if (len_trim(line) == 0) call fail('blank line inside a section')
          if (form == 2) then
            read (line, *, iostat=ios, iomsg=msg) x, y, z
          else
            read (line, rowfmt, iostat=ios, iomsg=msg) x, y, z
          end if
          if (ios /= 0) call fail('row: '//trim(msg)//': '//trim(line))
          write (*, '(A,3(1X,ES24.16E3))') 'PT', x, y, z
          cycle rows
        end if
        write (*, '(A,1X,I0)') 'NODE', tnode
        if (tnode == 3) exit rows
        if (tnode /= 1) call fail('node record neither TNODE 1 nor 3')
      end do rows

      if (tnods == 5 .or. (tnods == 3 .and. .not. sectonly)) exit sections
      if (tnods == 3) call fail('a wake section with TNODS 3')
      ! TNODS 2: a skeleton section, the panel code fills the panels before it.
      if (tnods /= 0 .and. tnods /= 2) call fail('TNODS neither 0, 2, 3 nor 5')
    end do sections
    if (tnods == 5) then
      last = .true.
      write (*, '(A)') 'LAST'
      exit patches
    end if
    if (sectonly) exit patches
  end do patches
  write (*, '(A,1X,I0)') 'END', npatch
  close (u)

contains

  subroutine read_wake()
    read (u, '(A)', iostat=ios) line
    if (ios /= 0) call fail('no wake header card')
    read (line, '(4I5,A)', iostat=ios, iomsg=msg) idwak, iflxw, itrftz, intrw, name
    if (ios /= 0) call fail('wake header card: '//trim(msg)//': '//trim(line))
    write (*, '(A,4(1X,I0))') 'WAKE1', idwak, iflxw, itrftz, intrw
    write (*, '(A)') 'WNAME '//trim(name)
    read (u, '(A)', iostat=ios) line
    if (ios /= 0) call fail('no wake-patch card')
    read (line, '(9I5,F10.0)', iostat=ios, iomsg=msg) w2, w2r
    if (ios /= 0) call fail('wake-patch card: '//trim(msg)//': '//trim(line))
    write (*, '(A,9(1X,I0))') 'WAKE2', w2
    read (u, '(A)', iostat=ios) line
    if (ios /= 0) call fail('no wake section card')
    read (line, '(6F10.4,4I5)', iostat=ios, iomsg=msg) stx, sty, stz, scale, alf, theta, inmode, tnods, tnps, tints
    if (ios /= 0) call fail('wake section card: '//trim(msg)//': '//trim(line))
    write (*, '(A,6(1X,ES24.16E3),4(1X,I0))') 'WSECT', stx, sty, stz, scale, alf, theta, inmode, tnods, tnps, tints
    do
      read (u, '(A)', iostat=ios) line
      if (ios /= 0) exit
      if (len_trim(line) > 0) call fail('text after the wake group: '//trim(line))
    end do
  end subroutine read_wake

  subroutine fail(what)
    character(len=*), intent(in) :: what
    write (*, '(A)') 'ERROR '//trim(what)
    call exit(1)
  end subroutine fail

end program patch_reader
